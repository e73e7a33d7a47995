# guide_block(RESULT GUIDE FIRST_LINE_REGEX): the code block of the Markdown guide GUIDE (four
# spaces in) whose first line begins with FIRST_LINE_REGEX, as a reader copies it: the lines
# without their indent, up to the first line that is not in the block. Fails the script when
# the guide has no such block.
function(guide_block result guide first_line)
  file(READ ${guide} text)
  string(REGEX MATCH "\n    ${first_line}[^\n]*(\n    [^\n]*)*" block "${text}")
  if(block STREQUAL "")
    message(FATAL_ERROR "${guide} has no code block that begins with ${first_line}")
  endif()
  string(REGEX REPLACE "\n    " "\n" block "${block}")
  string(SUBSTRING "${block}" 1 -1 block)
  set(${result} "${block}\n" PARENT_SCOPE)
endfunction()
