# Builds the programs from two fresh copies of the sources in other folders, and checks that
# both come out byte for byte the same: no build path is left inside them.
# Run by CTest with -D SOURCE_DIR, BINARY_DIR, WORK_DIR, CMAKE_GENERATOR, CXX_COMPILER,
# CXX_FLAGS, LINKER_FLAGS, BUILD_TYPE, TOOLCHAIN_FILE, STATIC_PROGRAMS and the paths of the two programs,
# DISPATCH_PROBE and SHIFT_PROBE.
file(REMOVE_RECURSE ${WORK_DIR})
# Two copies at paths of different lengths, each with a build folder of its own.
set(copies ${WORK_DIR}/one ${WORK_DIR}/another/deeper/checkout)
# Every entry of the sources but version control and build folders (one that holds a
# CMakeCache.txt, or whose folders do: build/, debhelper's obj-<triplet>/), which hold
# earlier builds that may come from other versions of the compiler and libraries.
file(GLOB top_level RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*)
set(entries "")
foreach(entry IN LISTS top_level)
  file(GLOB caches ${SOURCE_DIR}/${entry}/CMakeCache.txt ${SOURCE_DIR}/${entry}/*/CMakeCache.txt)
  if(NOT entry STREQUAL ".git" AND NOT caches)
    list(APPEND entries ${SOURCE_DIR}/${entry})
  endif()
endforeach()

foreach(copy IN LISTS copies)
  file(MAKE_DIRECTORY ${copy})
  file(COPY ${entries} DESTINATION ${copy})
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${copy} -B ${copy}/build -G ${CMAKE_GENERATOR}
      -D CMAKE_CXX_COMPILER=${CXX_COMPILER} -D CMAKE_BUILD_TYPE=${BUILD_TYPE}
      -D CMAKE_TOOLCHAIN_FILE=${TOOLCHAIN_FILE}
      "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${LINKER_FLAGS}"
      -D PROBES_STATIC_PROGRAMS=${STATIC_PROGRAMS} -D PROBES_BUILD_TESTS=OFF
    RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "configuring ${copy} failed:\n${err}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${copy}/build --target dispatch_probe shift_probe
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "building ${copy} failed:\n${out}\n${err}")
  endif()
endforeach()

list(GET copies 0 first)
list(GET copies 1 second)
foreach(program DISPATCH_PROBE SHIFT_PROBE)
  file(RELATIVE_PATH inside ${BINARY_DIR} ${${program}})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${first}/build/${inside}
      ${second}/build/${inside} RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    message(FATAL_ERROR "${inside} differs between the two checkouts")
  endif()
endforeach()
