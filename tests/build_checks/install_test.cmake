# The README's path for a source build: configure and build with the `programs` presets, in
# a folder of its own, and install under a fresh prefix. Then checks what a user has there:
# both programs and both manual pages, each program answering its dialogue from the prefix's
# bin/, and every shell session of the documents run with that bin/ first on PATH. The prefix
# stays for the test of man (man_pages_test.cmake).
# Run by CTest with -D SOURCE_DIR, WORK_DIR and SESSIONS_TEST (the program_tests executable).
file(REMOVE_RECURSE ${WORK_DIR})
set(build ${WORK_DIR}/build)
set(prefix ${WORK_DIR}/prefix)

include(${CMAKE_CURRENT_LIST_DIR}/run_or_fail.cmake)

# What `cmake --build --preset programs` builds: the preset's targets, or all when it names
# none (the preset itself would build in the source tree's build/).
file(READ ${SOURCE_DIR}/CMakePresets.json presets)
string(JSON preset_count LENGTH "${presets}" buildPresets)
math(EXPR last_preset "${preset_count} - 1")
set(target_options "")
foreach(index RANGE ${last_preset})
  string(JSON name GET "${presets}" buildPresets ${index} name)
  if(name STREQUAL "programs")
    string(JSON targets ERROR_VARIABLE no_targets GET "${presets}" buildPresets ${index} targets)
    if(NOT no_targets)
      string(JSON target_count LENGTH "${targets}")
      math(EXPR last_target "${target_count} - 1")
      foreach(target_index RANGE ${last_target})
        string(JSON target GET "${targets}" ${target_index})
        list(APPEND target_options --target ${target})
      endforeach()
    endif()
  endif()
endforeach()

run_or_fail(${CMAKE_COMMAND} -S ${SOURCE_DIR} --preset programs -B ${build})
run_or_fail(${CMAKE_COMMAND} --build ${build} ${target_options})
run_or_fail(${CMAKE_COMMAND} --install ${build} --prefix ${prefix})

foreach(installed bin/dispatch_probe bin/shift_probe share/man/man1/dispatch_probe.1.gz
        share/man/man1/shift_probe.1.gz)
  if(NOT EXISTS ${prefix}/${installed})
    message(FATAL_ERROR "not installed: ${installed}")
  endif()
endforeach()

set(user_path "${prefix}/bin:$ENV{PATH}")
function(expect_dialogue program input expected_output)
  file(WRITE ${WORK_DIR}/${program}.in "${input}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env "PATH=${user_path}" ${program}
    INPUT_FILE ${WORK_DIR}/${program}.in RESULT_VARIABLE status OUTPUT_VARIABLE out
    ERROR_VARIABLE err)
  if(NOT status EQUAL 0 OR NOT out STREQUAL "${expected_output}" OR NOT err STREQUAL "")
    message(FATAL_ERROR "${program}: status ${status}, output [${out}], error [${err}]")
  endif()
endfunction()
include(${CMAKE_CURRENT_LIST_DIR}/program_texts.cmake)
program_text(first_prompt First_Prompt)
program_text(second_prompt Second_Prompt)
program_text(d1_text D1_Text)
program_text(positive_prompt Positive_Prompt)
expect_dialogue(dispatch_probe "3 6\n9\n"
  "${first_prompt}\n${second_prompt}${d1_text}\n${first_prompt}\n")
expect_dialogue(shift_probe "0\n" "${positive_prompt}\n")

run_or_fail(${CMAKE_COMMAND} -E env "PROBES_INSTALLED_PROGRAMS=${prefix}/bin" ${SESSIONS_TEST}
  --gtest_filter=Documents.Each_Shell_Session_Shows_What_The_Programs_Write)
