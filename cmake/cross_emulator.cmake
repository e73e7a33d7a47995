# A Debian package cross-built by debian/rules (which names the architecture in
# PROBES_DEBIAN_HOST_ARCHITECTURE, debhelper the cross compiler) runs what it makes, configure's
# checks and the suite, under the qemu-user that the architecture's toolchain file names. The
# architecture's libraries are the system's own there (multiarch): the emulator needs no
# folder of its own, as the presets' cross builds do.
set(PROBES_DEBIAN_HOST_ARCHITECTURE "" CACHE STRING
    "The Debian architecture of a package cross-built by debian/rules")
if(PROBES_DEBIAN_HOST_ARCHITECTURE AND CMAKE_CROSSCOMPILING AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
  set(probes_toolchain
      ${CMAKE_CURRENT_LIST_DIR}/toolchains/linux-${PROBES_DEBIAN_HOST_ARCHITECTURE}.cmake)
  if(NOT EXISTS ${probes_toolchain})
    message(FATAL_ERROR "No toolchain file for ${PROBES_DEBIAN_HOST_ARCHITECTURE}: ${probes_toolchain}")
  endif()
  # The architecture's facts alone, not its compilers (debian_cross.cmake returns at once).
  set(probes_architecture_only ON)
  include(${probes_toolchain})
  unset(probes_architecture_only)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${probes_qemu})
  message(STATUS "Cross-built for ${PROBES_DEBIAN_HOST_ARCHITECTURE}: what the build runs, runs under ${probes_qemu}")
endif()
