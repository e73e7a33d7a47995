# Installs the runtime into a fresh prefix, builds the consumer project against it, and
# checks the consumer's dialogue, its report on bad input and its use of the allowance; then
# moves the prefix and builds the dialogue again through its pkg-config file.
# Run by CTest with -D PROBES_BUILD_DIR, CONSUMER_SOURCE_DIR, WORK_DIR, CMAKE_GENERATOR,
# CXX_COMPILER, CXX_FLAGS, LINKER_FLAGS, BUILD_TYPE, LIBDIR, and for a cross build
# TOOLCHAIN_FILE and EMULATOR (a list); DIVISION_REPORT is the report that a division by
# zero gives on this processor (empty where it gives a number).
file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)

include(${CMAKE_CURRENT_LIST_DIR}/run_or_fail.cmake)

run_or_fail(${CMAKE_COMMAND} --install ${PROBES_BUILD_DIR} --prefix ${prefix})
foreach(installed bin/dispatch_probe bin/shift_probe include/console/number_io.h
        ${LIBDIR}/cmake/Console/ConsoleConfig.cmake ${LIBDIR}/pkgconfig/console.pc)
  if(NOT EXISTS ${prefix}/${installed} AND NOT EXISTS ${prefix}/${installed}.exe)
    message(FATAL_ERROR "not installed: ${installed}")
  endif()
endforeach()
foreach(private platform/platform.h input/input_stream.h)
  file(GLOB_RECURSE leaked ${prefix}/include/*/${private})
  if(leaked)
    message(FATAL_ERROR "a private header was installed: ${leaked}")
  endif()
endforeach()

run_or_fail(${CMAKE_COMMAND} -S ${CONSUMER_SOURCE_DIR} -B ${WORK_DIR}/build -G ${CMAKE_GENERATOR}
  -D CMAKE_PREFIX_PATH=${prefix} -D CMAKE_CXX_COMPILER=${CXX_COMPILER}
  "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${LINKER_FLAGS}"
  -D CMAKE_BUILD_TYPE=${BUILD_TYPE} -D CMAKE_TOOLCHAIN_FILE=${TOOLCHAIN_FILE})
run_or_fail(${CMAKE_COMMAND} --build ${WORK_DIR}/build)

# check(NAME INPUT LIMIT EXPECTED_STATUS OUTPUT_REGEX ERROR_REGEX [PROGRAM]): LIMIT "-"
# leaves VORN_MEMORY_LIMIT unset; PROGRAM is echo_number unless named.
function(check name input limit expected_status expected_output error_regex)
  set(program echo_number)
  if(ARGC GREATER 6)
    set(program ${ARGV6})
  endif()
  file(WRITE ${WORK_DIR}/${name}.in "${input}")
  if(limit STREQUAL "-")
    set(environment ${CMAKE_COMMAND} -E env --unset=VORN_MEMORY_LIMIT)
  else()
    set(environment ${CMAKE_COMMAND} -E env VORN_MEMORY_LIMIT=${limit})
  endif()
  execute_process(COMMAND ${environment} ${EMULATOR} ${WORK_DIR}/build/${program}
    INPUT_FILE ${WORK_DIR}/${name}.in RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  # From qemu 8 on, qemu-user takes a fault signal that a program queues to itself with a
  # kernel code (32-bit ARM's division by zero) for a fault of its own: under it alone.
  if(EMULATOR AND err MATCHES ": QEMU internal SIG")
    message(STATUS "${name}: ended by the emulator itself: ${err}")
    return()
  endif()
  if(NOT status STREQUAL expected_status OR NOT out MATCHES "^${expected_output}$"
     OR NOT err MATCHES "${error_regex}")
    message(FATAL_ERROR "${name}: status ${status}, output [${out}], error [${err}]")
  endif()
endfunction()

check(dialogue "-42\n" - 0 "Number: \nYou typed -42\n" "^$")
check(bad_input "x\n" - 1 "Number: \n"
  "^\nraised CORE\\.IO_EXCEPTIONS\\.DATA_ERROR : [a-z_]+\\.cpp:[0-9]+ instantiated at [a-z_]+\\.cpp:[0-9]+\n$")
check(heap_limit "5\n" 0 1 "Number: \n" "^\nraised STORAGE_ERROR : heap memory limit exceeded\n$")

if(DIVISION_REPORT)
  check(division_by_zero "0\n" - 1 "Divisor: \n" "^\n${DIVISION_REPORT}\n$" divide_thousand)
else()
  check(division_by_zero "0\n" - 0 "Divisor: \n1000 / divisor = [-0-9]+\n" "^$" divide_thousand)
endif()
check(division "8\n" - 0 "Divisor: \n1000 / divisor = 125\n" "^$" divide_thousand)

# Without CMake: the pkg-config file finds its prefix from its own place, so the prefix moved
# to another folder serves a build there, found through PKG_CONFIG_PATH as the library's guide
# shows (natively, where pkg-config is installed).
find_program(pkg_config NAMES pkg-config pkgconf)
if(pkg_config AND NOT TOOLCHAIN_FILE)
  set(moved ${WORK_DIR}/moved)
  file(RENAME ${prefix} ${moved})
  set(pkg_config_in_moved ${CMAKE_COMMAND} -E env PKG_CONFIG_PATH=${moved}/${LIBDIR}/pkgconfig
    ${pkg_config})
  execute_process(COMMAND ${pkg_config_in_moved} --cflags --libs console
    RESULT_VARIABLE status OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND ${pkg_config_in_moved} --variable=heap_hooks console
    OUTPUT_VARIABLE heap_hooks OUTPUT_STRIP_TRAILING_WHITESPACE)
  # (The paths lead from the pc file's folder back to the prefix: .../pkgconfig/../../..)
  if(NOT status EQUAL 0 OR NOT flags MATCHES "-I${moved}/" OR NOT flags MATCHES "-L${moved}/"
     OR NOT EXISTS "${heap_hooks}")
    message(FATAL_ERROR "console.pc in a moved prefix: [${flags}], heap hooks [${heap_hooks}]")
  endif()
  separate_arguments(flag_words UNIX_COMMAND "${flags}")
  separate_arguments(compile_words UNIX_COMMAND "${CXX_FLAGS}")
  separate_arguments(link_words UNIX_COMMAND "${LINKER_FLAGS}")
  run_or_fail(${CXX_COMPILER} -std=c++20 ${compile_words} ${CONSUMER_SOURCE_DIR}/echo_number.cpp
    ${heap_hooks} ${flag_words} ${link_words} -o ${WORK_DIR}/build/echo_number_pkg_config)
  check(pkg_config_dialogue "-42\n" - 0 "Number: \nYou typed -42\n" "^$" echo_number_pkg_config)
  check(pkg_config_heap_limit "5\n" 0 1 "Number: \n"
    "^\nraised STORAGE_ERROR : heap memory limit exceeded\n$" echo_number_pkg_config)
else()
  message(STATUS "no pkg-config here, or a cross build: the moved prefix is not tried")
endif()

# std::terminate aborts without a message, whether the C++ library is shared or static.
foreach(program terminate_silently terminate_silently_static)
  if(NOT EXISTS ${WORK_DIR}/build/${program})
    continue()  # built with libc++: no libstdc++ to link statically
  endif()
  execute_process(COMMAND ${EMULATOR} ${WORK_DIR}/build/${program}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  # qemu-user names the signal that ended its guest; that line is the emulator's own.
  if(EMULATOR)
    string(REGEX REPLACE "qemu: uncaught target signal[^\n]*\n?" "" err "${err}")
  endif()
  if(NOT status MATCHES "abort|Abort|134" OR NOT out STREQUAL "" OR NOT err STREQUAL "")
    message(FATAL_ERROR "${program}: status ${status}, output [${out}], error [${err}]")
  endif()
endforeach()
