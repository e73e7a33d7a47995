# Release programs linked as static position-independent executables (-static-pie), so that
# a run does not pay for loading and relocating libstdc++, libm and libgcc_s, with unused
# sections dropped. The start file of a static PIE registers no unwind table: the unwinder
# finds an entry through the binary search table of the unwind entries (PT_GNU_EH_FRAME),
# so the first throw is a look-up, not a sort of every entry. A test checks that the table
# is there (tests/program_image.cmake).
#
# Where the C library has no static PIE start file (rcrt1.o), the programs are linked as
# ordinary position-independent executables instead, and configure says so.
#
# No link-time optimisation: g++ LTO with a static link leaves the unwind table without its
# terminator, and every throw then faults.
include(CheckCXXSourceCompiles)

if(WIN32)
  set(probes_static_default OFF)  # the Windows toolchain links statically already
else()
  set(probes_static_default ON)
endif()
option(PROBES_STATIC_PROGRAMS "Link the programs as static PIE, dropping unused sections"
       ${probes_static_default})

# Source and build folders mapped away, so that two checkouts build the same bytes.
if(NOT MSVC)
  add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=)
endif()

set(probes_static_link_options "")
if(PROBES_STATIC_PROGRAMS)
  set(CMAKE_REQUIRED_LINK_OPTIONS -static-pie)
  set(CMAKE_REQUIRED_FLAGS -fPIE)
  check_cxx_source_compiles("int main() { return 0; }" PROBES_HAVE_STATIC_PIE)
  unset(CMAKE_REQUIRED_LINK_OPTIONS)
  unset(CMAKE_REQUIRED_FLAGS)
  if(PROBES_HAVE_STATIC_PIE)
    add_compile_options(-ffunction-sections -fdata-sections)
    set(probes_static_link_options -static-pie -Wl,--gc-sections -Wl,--eh-frame-hdr)
  else()
    message(STATUS "No static PIE with this C library: the programs are linked dynamically")
  endif()
endif()

# Links `target` as the programs are shipped.
function(probes_ship_program target)
  target_link_options(${target} PRIVATE ${probes_static_link_options})
endfunction()
