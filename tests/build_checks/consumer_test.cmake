# The runtime as a program of one's own finds it installed, by either route of the library's
# guide (docs/library.md), ROUTE:
# - cmake: installs the runtime into a fresh prefix, builds the consumer project against it
#   and checks the consumer's dialogue, its report on bad input and its use of the allowance;
#   then builds the guide's program with the guide's own CMakeLists.txt;
# - pkg-config: builds the guide's program with the guide's own pkg-config command, on
#   console.pc as this build installs it. A relocatable one finds its prefix from its own
#   place, so the installed prefix is moved first; one that names its prefix as it is (the
#   Debian packages', /usr) is installed under a staging folder, which pkg-config is told is
#   the system's root. Skipped where there is no pkg-config, or in a cross build.
# Run by CTest with -D ROUTE, PROBES_BUILD_DIR, CONSUMER_SOURCE_DIR, GUIDE, WORK_DIR,
# CMAKE_GENERATOR, CXX_COMPILER, CXX_FLAGS, LINKER_FLAGS, BUILD_TYPE, LIBDIR, INSTALL_PREFIX,
# RELOCATABLE_PKG_CONFIG, and for a cross build TOOLCHAIN_FILE and EMULATOR (a list);
# DIVISION_REPORT is the report that a division by zero gives on this processor (empty where
# it gives a number).
file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)

include(${CMAKE_CURRENT_LIST_DIR}/run_or_fail.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/guide_block.cmake)

# check(NAME INPUT LIMIT EXPECTED_STATUS OUTPUT_REGEX ERROR_REGEX [PROGRAM]): LIMIT "-"
# leaves VORN_MEMORY_LIMIT unset; PROGRAM, under WORK_DIR, is build/echo_number unless named.
function(check name input limit expected_status expected_output error_regex)
  set(program build/echo_number)
  if(ARGC GREATER 6)
    set(program ${ARGV6})
  endif()
  file(WRITE ${WORK_DIR}/${name}.in "${input}")
  if(limit STREQUAL "-")
    set(environment ${CMAKE_COMMAND} -E env --unset=VORN_MEMORY_LIMIT)
  else()
    set(environment ${CMAKE_COMMAND} -E env VORN_MEMORY_LIMIT=${limit})
  endif()
  execute_process(COMMAND ${environment} ${EMULATOR} ${WORK_DIR}/${program}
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

set(heap_limit_report "^\nraised STORAGE_ERROR : heap memory limit exceeded\n$")

if(ROUTE STREQUAL "pkg-config")
  find_program(pkg_config NAMES pkg-config pkgconf)
  if(NOT pkg_config)
    message("Skipped: no pkg-config here to read console.pc")
    return()
  endif()
  if(TOOLCHAIN_FILE)
    message("Skipped: a cross build, whose pkg-config would read this machine's folders")
    return()
  endif()
  if(RELOCATABLE_PKG_CONFIG)
    run_or_fail(${CMAKE_COMMAND} --install ${PROBES_BUILD_DIR} --prefix ${prefix})
    set(moved ${WORK_DIR}/moved)
    file(RENAME ${prefix} ${moved})
    set(pkg_config_environment PKG_CONFIG_PATH=${moved}/${LIBDIR}/pkgconfig)
    set(expected_root ${moved})
  else()
    set(root ${WORK_DIR}/root)
    run_or_fail(${CMAKE_COMMAND} -E env DESTDIR=${root} ${CMAKE_COMMAND} --install ${PROBES_BUILD_DIR})
    set(pc_folder ${root}${INSTALL_PREFIX}/${LIBDIR}/pkgconfig)
    file(STRINGS ${pc_folder}/console.pc prefix_line REGEX "^prefix=")
    if(NOT prefix_line STREQUAL "prefix=${INSTALL_PREFIX}")
      message(FATAL_ERROR "console.pc names [${prefix_line}], not its prefix ${INSTALL_PREFIX}")
    endif()
    set(pkg_config_environment PKG_CONFIG_PATH=${pc_folder} PKG_CONFIG_SYSROOT_DIR=${root})
    set(expected_root ${root})
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${pkg_config_environment}
      ${pkg_config} --variable=heap_hooks console
    RESULT_VARIABLE status OUTPUT_VARIABLE heap_hooks OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT status EQUAL 0 OR NOT heap_hooks MATCHES "^${expected_root}/" OR NOT EXISTS "${heap_hooks}")
    message(FATAL_ERROR "console.pc as installed: heap hooks [${heap_hooks}]")
  endif()

  # The guide's command, with this build's compiler and flags.
  guide_block(command ${GUIDE} "g\\+\\+ -std=c\\+\\+20 \\$\\(pkg-config")
  string(REGEX REPLACE "^g\\+\\+ " "${CXX_COMPILER} ${CXX_FLAGS} " command "${command}")
  string(STRIP "${command}" command)
  file(MAKE_DIRECTORY ${WORK_DIR}/guide)
  configure_file(${CONSUMER_SOURCE_DIR}/echo_number.cpp ${WORK_DIR}/guide/my_program.cpp COPYONLY)
  run_or_fail(${CMAKE_COMMAND} -E chdir ${WORK_DIR}/guide ${CMAKE_COMMAND} -E env
    ${pkg_config_environment} sh -ec "${command} ${LINKER_FLAGS}")
  check(pkg_config_dialogue "-42\n" - 0 "Number: \nYou typed -42\n" "^$" guide/a.out)
  check(pkg_config_heap_limit "5\n" 0 1 "Number: \n" "${heap_limit_report}" guide/a.out)
  return()
endif()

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

set(settings -G ${CMAKE_GENERATOR} -D CMAKE_PREFIX_PATH=${prefix}
  -D CMAKE_CXX_COMPILER=${CXX_COMPILER}
  "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${LINKER_FLAGS}"
  -D CMAKE_BUILD_TYPE=${BUILD_TYPE} -D CMAKE_TOOLCHAIN_FILE=${TOOLCHAIN_FILE})
run_or_fail(${CMAKE_COMMAND} -S ${CONSUMER_SOURCE_DIR} -B ${WORK_DIR}/build ${settings})
run_or_fail(${CMAKE_COMMAND} --build ${WORK_DIR}/build)

check(dialogue "-42\n" - 0 "Number: \nYou typed -42\n" "^$")
check(bad_input "x\n" - 1 "Number: \n"
  "^\nraised CORE\\.IO_EXCEPTIONS\\.DATA_ERROR : [a-z_]+\\.cpp:[0-9]+ instantiated at [a-z_]+\\.cpp:[0-9]+\n$")
check(heap_limit "5\n" 0 1 "Number: \n" "${heap_limit_report}")

if(DIVISION_REPORT)
  check(division_by_zero "0\n" - 1 "Divisor: \n" "^\n${DIVISION_REPORT}\n$" build/divide_thousand)
else()
  check(division_by_zero "0\n" - 0 "Divisor: \n1000 / divisor = [-0-9]+\n" "^$" build/divide_thousand)
endif()
check(division "8\n" - 0 "Divisor: \n1000 / divisor = 125\n" "^$" build/divide_thousand)

# The guide's own CMakeLists.txt, beside the guide's program.
guide_block(lists ${GUIDE} "cmake_minimum_required\\(")
file(WRITE ${WORK_DIR}/guide/CMakeLists.txt "${lists}")
configure_file(${CONSUMER_SOURCE_DIR}/echo_number.cpp ${WORK_DIR}/guide/my_program.cpp COPYONLY)
run_or_fail(${CMAKE_COMMAND} -S ${WORK_DIR}/guide -B ${WORK_DIR}/guide/build ${settings})
run_or_fail(${CMAKE_COMMAND} --build ${WORK_DIR}/guide/build)
check(guide_dialogue "-42\n" - 0 "Number: \nYou typed -42\n" "^$" guide/build/my_program)
check(guide_heap_limit "5\n" 0 1 "Number: \n" "${heap_limit_report}" guide/build/my_program)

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
