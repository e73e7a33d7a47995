# run_or_fail(COMMAND...): runs the command, and fails the test script with its output when
# the command fails. For the test scripts that configure, build and install projects.
function(run_or_fail)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ARGN}\nfailed (${status}):\n${out}\n${err}")
  endif()
endfunction()
