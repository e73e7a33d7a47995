# One set of warnings for every target of ours, through an interface target that each
# links privately. Warnings become errors with CMAKE_COMPILE_WARNING_AS_ERROR (the presets
# set it).
add_library(probes_warnings INTERFACE)
target_compile_options(probes_warnings INTERFACE
  -Wall -Wextra -Wshadow -Wconversion -Wsign-conversion)
