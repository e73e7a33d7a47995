# What `cmake --install` puts where, in two components:
# - programs: the two programs, their manual pages, the README and the licence;
# - development: the public headers, the runtime library, the heap-hooks object, the CMake
#   package (find_package(Console): Console::console and Console::heap_hooks) and a pkg-config
#   file, with the library's guide (console(3) and library.md) and the licence.
# Nothing of debian/ is installed: the Debian packages take their copyright, changelog and
# lintian overrides from there through debhelper. Paths are GNUInstallDirs' own.
include(CMakePackageConfigHelpers)

set(console_package_folder ${CMAKE_INSTALL_LIBDIR}/cmake/Console)
set(probes_programs_package console-probes)
set(probes_development_package libconsole-dev)

install(TARGETS dispatch_probe shift_probe RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  COMPONENT programs)

# (The include directory is the target's own INSTALL_INTERFACE, console/CMakeLists.txt.)
install(TARGETS console EXPORT Console_Targets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
# The heap-hooks object under one name whatever the build type (an exported object library
# would sit under objects-<build type>); ConsoleConfig.cmake imports it as Console::heap_hooks.
set(probes_heap_hooks_object
    ${CMAKE_INSTALL_LIBDIR}/console/heap_hooks${CMAKE_CXX_OUTPUT_EXTENSION})
get_filename_component(probes_heap_hooks_name ${probes_heap_hooks_object} NAME)
install(FILES $<TARGET_OBJECTS:console_heap_hooks> DESTINATION ${CMAKE_INSTALL_LIBDIR}/console
  RENAME ${probes_heap_hooks_name} COMPONENT development)
# A package's strip step strips programs and the members of archives, not a bare object: this
# strips the installed heap-hooks object the same way (debian/rules asks for it).
option(PROBES_STRIP_INSTALLED_OBJECTS
       "Strip the debugging information from the installed heap-hooks object" OFF)
if(PROBES_STRIP_INSTALLED_OBJECTS)
  install(CODE "execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-debug --remove-section=.comment
      --remove-section=.note
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${probes_heap_hooks_object}\"
    COMMAND_ERROR_IS_FATAL ANY)" COMPONENT development)
endif()
file(GLOB probes_public_headers ${PROJECT_SOURCE_DIR}/console/*/public/console/*.h)
install(FILES ${probes_public_headers} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/console
  COMPONENT development)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/console/include/console/version.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/console COMPONENT development)
install(EXPORT Console_Targets NAMESPACE Console:: DESTINATION ${console_package_folder}
  FILE ConsoleTargets.cmake COMPONENT development)

configure_package_config_file(cmake/ConsoleConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/ConsoleConfig.cmake
  INSTALL_DESTINATION ${console_package_folder}
  PATH_VARS probes_heap_hooks_object)
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/ConsoleConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/ConsoleConfig.cmake
  ${CMAKE_CURRENT_BINARY_DIR}/ConsoleConfigVersion.cmake
  DESTINATION ${console_package_folder} COMPONENT development)

# The pkg-config file finds the prefix from its own place, so that it serves wherever the
# files land (a folder of cmake --install --prefix, an unpacked archive). A system's package
# names its prefix as it is instead (PROBES_RELOCATABLE_PKG_CONFIG off, as debian/rules
# does), so that pkgconf recognises the system's own folders and gives no -I or -L for them.
# (The option is the top-level project's: the tests read it too.)
if(PROBES_RELOCATABLE_PKG_CONFIG)
  file(RELATIVE_PATH probes_pc_to_prefix ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig
       ${CMAKE_INSTALL_PREFIX})
  string(REGEX REPLACE "/$" "" probes_pc_to_prefix "${probes_pc_to_prefix}")
  set(probes_pc_prefix "\${pcfiledir}/${probes_pc_to_prefix}")
else()
  string(REGEX REPLACE "(.)/$" "\\1" probes_pc_prefix "${CMAKE_INSTALL_PREFIX}")
endif()
# On Windows a program of one's own links the C++ library, libgcc and winpthread in, as the
# zip's own programs do, so that it starts where only the system's DLLs are.
set(probes_pc_link_options "")
if(WIN32)
  set(probes_pc_link_options " -static")
endif()
configure_file(packaging/console.pc.in ${CMAKE_CURRENT_BINARY_DIR}/console.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/console.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT development)

if(NOT WIN32)
  # Manual pages compressed as Debian keeps them: gzip -9, with no name or time stamp
  # inside, so that two builds give the same bytes.
  set(probes_compressed "")
  foreach(source dispatch/dispatch_probe.1 bitops/shift_probe.1 console/console.3)
    get_filename_component(name ${source} NAME)
    add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/compressed/${name}.gz
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/compressed
      COMMAND gzip -9n -c ${CMAKE_CURRENT_SOURCE_DIR}/${source} > compressed/${name}.gz
      DEPENDS ${source} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} VERBATIM)
    list(APPEND probes_compressed ${CMAKE_CURRENT_BINARY_DIR}/compressed/${name}.gz)
  endforeach()
  add_custom_target(probes_compressed_documents ALL DEPENDS ${probes_compressed})
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/compressed/dispatch_probe.1.gz
    ${CMAKE_CURRENT_BINARY_DIR}/compressed/shift_probe.1.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT programs)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/compressed/console.3.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man3 COMPONENT development)
  foreach(component programs development)
    install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${probes_${component}_package}
      COMPONENT ${component})
  endforeach()
  # Each package's guide: the user's README, and the library's.
  install(FILES README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${probes_programs_package}
    COMPONENT programs)
  install(FILES docs/library.md
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${probes_development_package}
    COMPONENT development)
else()
  # The zip stands on its own: the README at its top with the documents that it links under
  # docs/, the licence, and the manual pages in man/, as troff sources and as plain text that
  # groff renders at build time (no bold or underline by overstriking).
  find_program(PROBES_GROFF groff)
  if(NOT PROBES_GROFF)
    message(FATAL_ERROR "The Windows zip holds the manual pages as text: install groff")
  endif()
  # The library's page names its guide where the zip holds it, not where Debian's package does.
  file(READ console/console.3 probes_console_page)
  string(REPLACE ".IR /usr/share/doc/libconsole-dev/library.md ,"
    ".I docs\\elibrary.md\nin the unpacked folder," probes_console_page "${probes_console_page}")
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/zip_pages/console.3 "${probes_console_page}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS console/console.3)
  set(probes_zip_pages ${CMAKE_CURRENT_SOURCE_DIR}/dispatch/dispatch_probe.1
    ${CMAKE_CURRENT_SOURCE_DIR}/bitops/shift_probe.1 ${CMAKE_CURRENT_BINARY_DIR}/zip_pages/console.3)
  set(probes_rendered "")
  foreach(source IN LISTS probes_zip_pages)
    get_filename_component(name ${source} NAME_WE)
    set(rendered ${CMAKE_CURRENT_BINARY_DIR}/rendered/${name}.txt)
    add_custom_command(OUTPUT ${rendered}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/rendered
      COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C ${PROBES_GROFF} -man -Tascii -P-cbou -ww
              ${source} > ${rendered}
      DEPENDS ${source} VERBATIM)
    list(APPEND probes_rendered ${rendered})
  endforeach()
  add_custom_target(probes_rendered_manual_pages ALL DEPENDS ${probes_rendered})
  file(GLOB probes_documents ${PROJECT_SOURCE_DIR}/docs/*.md)
  install(FILES README.md LICENSE DESTINATION . COMPONENT programs)
  install(FILES ${probes_documents} DESTINATION docs COMPONENT programs)
  install(FILES ${probes_zip_pages} ${probes_rendered} DESTINATION man COMPONENT programs)
endif()
