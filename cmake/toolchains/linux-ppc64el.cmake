# Debian ppc64el: powerpc64le-linux-gnu, run under qemu-ppc64le.
set(probes_triplet powerpc64le-linux-gnu)
set(probes_processor ppc64le)
set(probes_qemu qemu-ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)
