# Release programs linked statically, so that a run does not pay for loading and relocating
# libstdc++, libm and libgcc_s: unused sections dropped, and as a static position-independent
# executable, which keeps address randomisation of the image. The link also gets the binary
# search table of the unwind entries (--eh-frame-hdr, which a static link leaves out by
# default), and a static-pie start-up registers no unwind table: the first throw then looks
# its entry up instead of sorting every entry first.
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
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=)

if(PROBES_STATIC_PROGRAMS)
  add_compile_options(-ffunction-sections -fdata-sections)
endif()

# Links `target` as the programs are shipped.
function(probes_ship_program target)
  if(PROBES_STATIC_PROGRAMS)
    target_link_options(${target} PRIVATE -static-pie -Wl,--gc-sections -Wl,--eh-frame-hdr)
  endif()
endfunction()
