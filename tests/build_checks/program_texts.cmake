# program_text(RESULT NAME): the text that tests/process/support/program_texts.h holds under
# NAME (`inline const std::string NAME = "...";`), so that the build scripts of the tests
# compare the programs' output with the one copy that the C++ tests use too.
function(program_text result name)
  file(READ ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../process/support/program_texts.h texts)
  string(REGEX MATCH "inline const std::string ${name} =[ \n]*\"([^\"]*)\";" found "${texts}")
  if(NOT found)
    message(FATAL_ERROR "program_texts.h holds no text ${name}")
  endif()
  set(${result} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()
