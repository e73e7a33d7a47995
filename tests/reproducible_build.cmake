# Builds the programs again from a copy of the sources in another folder, and checks that
# both come out byte for byte the same: no build path is left inside them.
# Run by CTest with -D SOURCE_DIR, BINARY_DIR, WORK_DIR, CMAKE_GENERATOR, CXX_COMPILER,
# CXX_FLAGS, LINKER_FLAGS, BUILD_TYPE, STATIC_PROGRAMS and the paths of the two programs,
# DISPATCH_PROBE and SHIFT_PROBE.
file(RELATIVE_PATH build_folder ${SOURCE_DIR} ${BINARY_DIR})
if(build_folder MATCHES "^\\.\\.")
  message("the build folder lies outside the sources; nothing to compare")
  return()
endif()
file(REMOVE_RECURSE ${WORK_DIR})
set(copy ${WORK_DIR}/another/checkout)
file(MAKE_DIRECTORY ${copy})
file(GLOB top_level RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*)
foreach(entry IN LISTS top_level)
  if(NOT entry MATCHES "^(build|\\.git)$")
    file(COPY ${SOURCE_DIR}/${entry} DESTINATION ${copy})
  endif()
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} -S ${copy} -B ${copy}/${build_folder} -G ${CMAKE_GENERATOR}
    -D CMAKE_CXX_COMPILER=${CXX_COMPILER} -D CMAKE_BUILD_TYPE=${BUILD_TYPE}
    "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${LINKER_FLAGS}"
    -D PROBES_STATIC_PROGRAMS=${STATIC_PROGRAMS} -D PROBES_BUILD_TESTS=OFF
  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "configuring the copy failed:\n${err}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${copy}/${build_folder}
    --target dispatch_probe shift_probe
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "building the copy failed:\n${out}\n${err}")
endif()
foreach(program DISPATCH_PROBE SHIFT_PROBE)
  file(RELATIVE_PATH inside ${BINARY_DIR} ${${program}})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${${program}}
      ${copy}/${build_folder}/${inside} RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    message(FATAL_ERROR "${inside} differs between the two checkouts")
  endif()
endforeach()
