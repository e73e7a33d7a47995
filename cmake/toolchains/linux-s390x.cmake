# Debian s390x: s390x-linux-gnu, run under qemu-s390x.
set(probes_triplet s390x-linux-gnu)
set(probes_processor s390x)
set(probes_qemu qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)
