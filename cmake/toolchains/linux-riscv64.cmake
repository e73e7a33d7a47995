# Debian riscv64: riscv64-linux-gnu, run under qemu-riscv64.
set(probes_triplet riscv64-linux-gnu)
set(probes_processor riscv64)
set(probes_qemu qemu-riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)
