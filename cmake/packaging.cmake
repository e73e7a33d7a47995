# Archives of what `cmake --install` puts in place: on Linux a .tar.gz of everything, for a
# system without dpkg (the Debian packages come from debian/, built by dpkg-buildpackage);
# for Windows a .zip of everything, the programs stripped.
set(CPACK_PACKAGE_NAME console-probes)
set(CPACK_PACKAGE_VENDOR "Console Probes Team")
set(CPACK_PACKAGE_CONTACT "Console Probes Team <console-probes-team@users.noreply.example.org>")
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)

if(WIN32)
  # The programs stripped: the C runtime and the C++ library that they carry come with their
  # debugging information, which no Windows debugger of a user reads.
  set(CPACK_GENERATOR ZIP)
  set(CPACK_STRIP_FILES ON)
  set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/cpack_stamp.cmake)
else()
  set(CPACK_GENERATOR TGZ)
endif()
include(CPack)
