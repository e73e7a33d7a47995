# man finds the manual pages of the prefix that the install test made, from PATH alone, as
# the README says: man looks beside each folder of PATH. Skipped where man is not installed.
# Run by CTest with -D PREFIX.
find_program(man_program man)
if(NOT man_program)
  message("Skipped: no man here to look for the pages")
  return()
endif()
foreach(page dispatch_probe shift_probe)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=MANPATH "PATH=${PREFIX}/bin:$ENV{PATH}"
    ${man_program} -w ${page} RESULT_VARIABLE status OUTPUT_VARIABLE found ERROR_VARIABLE err)
  if(NOT status EQUAL 0 OR NOT found STREQUAL "${PREFIX}/share/man/man1/${page}.1.gz\n")
    message(FATAL_ERROR "man -w ${page} from PATH alone: status ${status}, [${found}] ${err}")
  endif()
endforeach()
