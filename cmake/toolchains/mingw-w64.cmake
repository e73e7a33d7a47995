# What the Windows toolchain files share: Debian's mingw-w64 compilers for the triplet that
# the file sets (probes_mingw_triplet), with the POSIX thread model, linked statically.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${probes_mingw_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${probes_mingw_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${probes_mingw_triplet}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${probes_mingw_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
