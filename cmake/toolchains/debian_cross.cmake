# What every Debian cross build shares: Debian's cross compiler g++-<triplet>, its
# libraries under /usr/<triplet>, and qemu-user, which runs what the build made (CTest's
# tests, and through them the programs) with that folder as the guest's root for the
# dynamic loader. The toolchain file of an architecture sets `probes_triplet`,
# `probes_processor` and `probes_qemu`, then includes this one. Read for those facts alone
# (cmake/cross_emulator.cmake, for a Debian package's cross build), it sets nothing.
if(probes_architecture_only)
  return()
endif()
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${probes_processor})
set(CMAKE_C_COMPILER ${probes_triplet}-gcc)
set(CMAKE_CXX_COMPILER ${probes_triplet}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${probes_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# CMake packages are found where they are named (a program on the runtime that this build
# installed finds it through CMAKE_PREFIX_PATH); the build itself looks for none.
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
set(CMAKE_CROSSCOMPILING_EMULATOR ${probes_qemu} -L /usr/${probes_triplet})
