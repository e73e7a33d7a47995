# Debian mips64el: mips64el-linux-gnuabi64, run under qemu-mips64el.
set(probes_triplet mips64el-linux-gnuabi64)
set(probes_processor mips64)
set(probes_qemu qemu-mips64el)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)
