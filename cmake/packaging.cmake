# Archives of what `cmake --install` puts in place: on Linux a .tar.gz of everything, for a
# system without dpkg (the Debian packages come from debian/, built by dpkg-buildpackage);
# for Windows a .zip of the programs and the development files.
set(CPACK_PACKAGE_NAME console-probes)
set(CPACK_PACKAGE_VENDOR "Console Probes Team")
set(CPACK_PACKAGE_CONTACT "Console Probes Team <console-probes-team@users.noreply.example.org>")
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_COMPONENTS_ALL programs)
  set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)
else()
  set(CPACK_GENERATOR TGZ)
endif()
include(CPack)
