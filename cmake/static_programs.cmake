# Release programs linked statically, so that a run does not pay for loading and relocating
# libstdc++, libm and libgcc_s, with unused sections dropped.
#
# The first throw of a static program must not sort every unwind entry: the start file of a
# plain -static link (crtbeginT.o) registers the whole unwind table, and the unwinder then
# sorts all of it on first use, some 3 million instructions. So:
# - with g++, the programs are linked -static with the start file of an ordinary program,
#   crtbegin.o, which registers nothing, in place of crtbeginT.o (a copy of it under that
#   name in a folder of the build that -B puts first), and with the binary search table of
#   the unwind entries (--eh-frame-hdr, which -static leaves out): the unwinder then looks
#   an entry up in that table. The driver places every other start and end file as usual.
# - with other compilers, or when g++ does not tell where crtbegin.o is, as a static
#   position-independent executable, whose start file registers nothing either; its
#   start-up relocates itself.
#
# No link-time optimisation: g++ LTO with -static leaves the unwind table without its
# terminator, and every throw then faults.
if(WIN32)
  set(probes_static_default OFF)  # the Windows toolchain links statically already
else()
  set(probes_static_default ON)
endif()
option(PROBES_STATIC_PROGRAMS "Link the programs statically, dropping unused sections"
       ${probes_static_default})

# Source and build folders mapped away, so that two checkouts build the same bytes.
if(NOT MSVC)
  add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=)
endif()

if(PROBES_STATIC_PROGRAMS)
  add_compile_options(-ffunction-sections -fdata-sections)
  set(probes_static_link_options -static-pie)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=crtbegin.o
                    OUTPUT_VARIABLE probes_crtbegin OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(IS_ABSOLUTE "${probes_crtbegin}" AND EXISTS "${probes_crtbegin}")
      set(probes_start_files ${PROJECT_BINARY_DIR}/static_start_files)
      configure_file(${probes_crtbegin} ${probes_start_files}/crtbeginT.o COPYONLY)
      set(probes_static_link_options -static -B${probes_start_files}/)
    endif()
  endif()
  list(APPEND probes_static_link_options -Wl,--gc-sections -Wl,--eh-frame-hdr)
endif()

# Links `target` as the programs are shipped.
function(probes_ship_program target)
  if(PROBES_STATIC_PROGRAMS)
    target_link_options(${target} PRIVATE ${probes_static_link_options})
  endif()
endfunction()
