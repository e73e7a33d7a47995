# One set of warnings for every target of ours, through an interface target that each
# links privately.
add_library(probes_warnings INTERFACE)
if(MSVC)
  target_compile_options(probes_warnings INTERFACE /W4 $<$<BOOL:${PROBES_WARNINGS_AS_ERRORS}>:/WX>)
else()
  target_compile_options(probes_warnings INTERFACE
    -Wall -Wextra -Wshadow -Wconversion -Wsign-conversion
    $<$<BOOL:${PROBES_WARNINGS_AS_ERRORS}>:-Werror>)
endif()
