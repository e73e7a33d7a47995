# What `cmake --install` puts where: the programs in bin/, the public headers in
# include/console/, the runtime in lib/, and the CMake package that lets another project
# find_package(Console) and link Console::console and Console::heap_hooks.
include(CMakePackageConfigHelpers)

set(console_package_folder lib/cmake/Console)

install(TARGETS dispatch_probe shift_probe RUNTIME DESTINATION bin COMPONENT programs)
install(FILES README.md DESTINATION share/doc/${PROJECT_NAME} COMPONENT programs)

install(TARGETS console console_heap_hooks EXPORT Console_Targets
  ARCHIVE DESTINATION lib COMPONENT development
  OBJECTS DESTINATION lib/console_heap_hooks COMPONENT development
  INCLUDES DESTINATION include)
install(DIRECTORY console/include/console DESTINATION include COMPONENT development)
install(EXPORT Console_Targets NAMESPACE Console:: DESTINATION ${console_package_folder}
  FILE ConsoleTargets.cmake COMPONENT development)

configure_package_config_file(cmake/ConsoleConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/ConsoleConfig.cmake
  INSTALL_DESTINATION ${console_package_folder})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/ConsoleConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/ConsoleConfig.cmake
  ${CMAKE_CURRENT_BINARY_DIR}/ConsoleConfigVersion.cmake
  DESTINATION ${console_package_folder} COMPONENT development)
