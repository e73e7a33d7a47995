# Builds a project that adds this one with add_subdirectory, and checks that the program it
# builds on the runtime holds its dialogue, that installing that project installs its own
# program alone, that no package is configured, and that this project's build flags stay on
# its own targets. Run by CTest with -D SOURCE_DIR, PROJECT_DIR, WORK_DIR, CMAKE_GENERATOR,
# CXX_COMPILER and BUILD_TYPE.
file(REMOVE_RECURSE ${WORK_DIR})
set(build ${WORK_DIR}/build)
set(prefix ${WORK_DIR}/prefix)

include(${CMAKE_CURRENT_LIST_DIR}/run_or_fail.cmake)

run_or_fail(${CMAKE_COMMAND} -S ${PROJECT_DIR} -B ${build} -G ${CMAKE_GENERATOR}
  -D CMAKE_CXX_COMPILER=${CXX_COMPILER} -D CMAKE_BUILD_TYPE=${BUILD_TYPE}
  -D PROBES_SOURCE_DIR=${SOURCE_DIR} -D CMAKE_EXPORT_COMPILE_COMMANDS=ON)
run_or_fail(${CMAKE_COMMAND} --build ${build} --target echo_number)

file(WRITE ${WORK_DIR}/answer.in "-42\n")
execute_process(COMMAND ${build}/echo_number INPUT_FILE ${WORK_DIR}/answer.in
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT out STREQUAL "Number: \nYou typed -42\n" OR NOT err STREQUAL "")
  message(FATAL_ERROR "echo_number: status ${status}, output [${out}], error [${err}]")
endif()

run_or_fail(${CMAKE_COMMAND} --install ${build} --prefix ${prefix})
file(GLOB_RECURSE installed RELATIVE ${prefix} ${prefix}/*)
if(NOT installed STREQUAL "bin/echo_number")
  message(FATAL_ERROR "installing the project installed more than its program: ${installed}")
endif()
if(EXISTS ${build}/CPackConfig.cmake OR EXISTS ${build}/console_probes/CTestTestfile.cmake)
  message(FATAL_ERROR "the added project configured packages or tests of its own")
endif()

# The runtime is compiled with its flags, the project's own program without them.
file(READ ${build}/compile_commands.json commands)
string(REGEX MATCH "\"command\": \"[^\"]*-o CMakeFiles/echo_number[^\"]*\"" own "${commands}")
string(REGEX MATCH "\"command\": \"[^\"]*lifecycle\\.cpp\\.o[^\"]*\"" runtime "${commands}")
if(NOT own OR NOT runtime)
  message(FATAL_ERROR "compile commands not found:\n${commands}")
endif()
# (Flags from the environment, such as a package build's CXXFLAGS, reach both.)
string(FIND "${own}" "-ffile-prefix-map=${SOURCE_DIR}/=" own_prefix_map)
if(own MATCHES "-Wshadow" OR NOT own_prefix_map EQUAL -1 OR NOT runtime MATCHES "-Wshadow")
  message(FATAL_ERROR "the runtime's flags reach the project's own program:\n${own}\n${runtime}")
endif()
