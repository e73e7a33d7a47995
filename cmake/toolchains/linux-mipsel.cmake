# Debian mipsel: mipsel-linux-gnu, run under qemu-mipsel.
set(probes_triplet mipsel-linux-gnu)
set(probes_processor mips)
set(probes_qemu qemu-mipsel)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)
