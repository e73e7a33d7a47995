# Debian armel: arm-linux-gnueabi, run under qemu-arm.
set(probes_triplet arm-linux-gnueabi)
set(probes_processor arm)
set(probes_qemu qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)
