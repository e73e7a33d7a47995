# The interface target that every target of ours links privately, for the flags that are
# ours alone (neither a project that adds this one nor GoogleTest's build gets them). The
# top-level CMakeLists.txt includes it before the modules that add to it.
include_guard(GLOBAL)
add_library(probes_project_flags INTERFACE)
# Source and build folders mapped away, so that two checkouts build the same bytes.
target_compile_options(probes_project_flags INTERFACE -ffile-prefix-map=${PROJECT_SOURCE_DIR}/=)
# A Windows linker writes the time of the link into a program's header; zero there instead,
# so that two builds of one commit give the same programs.
if(WIN32)
  target_link_options(probes_project_flags INTERFACE LINKER:--no-insert-timestamp)
endif()
