# Debian arm64: aarch64-linux-gnu, run under qemu-aarch64.
set(probes_triplet aarch64-linux-gnu)
set(probes_processor aarch64)
set(probes_qemu qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)
