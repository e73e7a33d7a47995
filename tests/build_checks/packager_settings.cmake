# Configures the sources as a packager does, with a relative library folder
# (-DCMAKE_INSTALL_LIBDIR=lib64) and a fortification level of its own (-D_FORTIFY_SOURCE=3),
# installs the development files into a fresh prefix, and checks that they land under
# PREFIX/lib64 and that the pkg-config file says so, that the packager's level is the only
# one the runtime compiles with, and that the pkg-config file forces no language standard.
# Run by CTest with -D SOURCE_DIR, WORK_DIR, CMAKE_GENERATOR, CXX_COMPILER, CXX_FLAGS,
# LINKER_FLAGS and BUILD_TYPE.
file(REMOVE_RECURSE ${WORK_DIR})
set(build ${WORK_DIR}/build)
set(prefix ${WORK_DIR}/prefix)

include(${CMAKE_CURRENT_LIST_DIR}/run_or_fail.cmake)

# The packager's level in place of any that the build's own flags name.
string(REGEX REPLACE "-[UD] ?_FORTIFY_SOURCE(=[0-9])?" "" packager_flags "${CXX_FLAGS}")
run_or_fail(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${build} -G ${CMAKE_GENERATOR}
  -D CMAKE_CXX_COMPILER=${CXX_COMPILER} -D CMAKE_BUILD_TYPE=${BUILD_TYPE}
  "-DCMAKE_CXX_FLAGS=${packager_flags} -D_FORTIFY_SOURCE=3"
  "-DCMAKE_EXE_LINKER_FLAGS=${LINKER_FLAGS}" -D CMAKE_EXPORT_COMPILE_COMMANDS=ON
  -D PROBES_BUILD_TESTS=OFF -D CMAKE_INSTALL_LIBDIR=lib64)
run_or_fail(${CMAKE_COMMAND} --build ${build}
  --target console console_heap_hooks probes_compressed_documents)
run_or_fail(${CMAKE_COMMAND} --install ${build} --prefix ${prefix} --component development)

foreach(installed lib64/libconsole.a lib64/console/heap_hooks.o lib64/pkgconfig/console.pc
        lib64/cmake/Console/ConsoleConfig.cmake include/console/version.h)
  if(NOT EXISTS ${prefix}/${installed})
    message(FATAL_ERROR "not installed: ${installed}")
  endif()
endforeach()
file(GLOB_RECURSE in_the_build_folder ${build}/lib64/*)
if(in_the_build_folder)
  message(FATAL_ERROR "installed under the build folder: ${in_the_build_folder}")
endif()
file(STRINGS ${prefix}/lib64/pkgconfig/console.pc libdir REGEX "^libdir=")
if(NOT libdir STREQUAL "libdir=\${prefix}/lib64")
  message(FATAL_ERROR "console.pc names another library folder: ${libdir}")
endif()
file(STRINGS ${prefix}/lib64/pkgconfig/console.pc cflags REGEX "^Cflags:")
if(cflags MATCHES "-std=")
  message(FATAL_ERROR "console.pc forces a language standard: ${cflags}")
endif()
file(READ ${build}/compile_commands.json commands)
if(commands MATCHES "_FORTIFY_SOURCE=2")
  message(FATAL_ERROR "the packager's _FORTIFY_SOURCE=3 is lowered to 2")
endif()
