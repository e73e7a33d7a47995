# Packages: on Linux a .deb per component (console-probes with the programs, libconsole-dev
# for developers, and the programs' debugging symbols in console-probes-dbgsym, matched by
# build-id) and a .tar.gz of everything; for Windows a .zip of the programs and the development files.
set(CPACK_PACKAGE_NAME console-probes)
set(CPACK_PACKAGE_VENDOR "Console Probes Team")
set(CPACK_PACKAGE_CONTACT "Console Probes Team <console-probes-team@users.noreply.example.org>")
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_STRIP_FILES OFF)  # the DEB generator strips what it moves to -dbgsym

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "")
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_NAME console-probes)
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PROGRAMS_DEBUGINFO_PACKAGE ON)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/mend_debug_package.cmake)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libconsole-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_PROGRAMS_DESCRIPTION
  "two interactive programs that demonstrate dispatch and bit operations
dispatch_probe asks for two positions among six objects of a class pair and
shows which body of an operation the first object's class chooses.
shift_probe reads unsigned 32-bit numbers and shows their one-bit shifts and
rotations and their bitwise and, or and xor.
Both read numbers in a fixed literal syntax (decimal, based, with exponent)
and end with a one-line report on standard error when a failure is not
handled.")
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION
  "console runtime of dispatch_probe and shift_probe (development files)
A static C++20 library for interactive console programs: reading number
literals from standard input, writing texts and right-aligned numbers,
a program lifecycle that reports unhandled failures on standard error,
the translation of processor faults into failures, and a heap allowance
bounded by VORN_MEMORY_LIMIT.
This package holds the headers, the static library, the heap-hooks object,
a CMake package (find_package(Console)) and a pkg-config file.")

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_COMPONENTS_ALL programs)
  set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)
else()
  set(CPACK_GENERATOR DEB TGZ)
endif()
include(CPack)
