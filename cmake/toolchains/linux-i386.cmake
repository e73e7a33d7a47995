# Debian i386: i686-linux-gnu, run under qemu-i386.
set(probes_triplet i686-linux-gnu)
set(probes_processor i686)
set(probes_qemu qemu-i386)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)
