# Run by CPack after it has made the packages (CPACK_POST_BUILD_SCRIPTS). CMake 3.25 writes
# the checksums of a -dbgsym package with the build folder's absolute paths and gives the
# package no documentation folder: the package is made again with the checksums of its own
# files and its documentation folder a link to the programs' one, as Debian's debug-symbol
# packages have it.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "-dbgsym_.*[.]ddeb$")
    continue()
  endif()
  get_filename_component(folder ${package} DIRECTORY)
  set(tree ${folder}/mended_debug_package)
  file(REMOVE_RECURSE ${tree})
  execute_process(COMMAND dpkg-deb --raw-extract ${package} ${tree} COMMAND_ERROR_IS_FATAL ANY)
  file(GLOB_RECURSE files RELATIVE ${tree} LIST_DIRECTORIES false ${tree}/usr/*)
  list(SORT files)
  set(checksums "")
  foreach(file IN LISTS files)
    file(MD5 ${tree}/${file} checksum)
    string(APPEND checksums "${checksum}  ${file}\n")
    file(CHMOD ${tree}/${file} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  endforeach()
  file(WRITE ${tree}/DEBIAN/md5sums "${checksums}")
  file(STRINGS ${tree}/DEBIAN/control name REGEX "^Package: ")
  string(REGEX REPLACE "^Package: (.*)-dbgsym$" "\\1" programs_package "${name}")
  file(MAKE_DIRECTORY ${tree}/usr/share/doc)
  file(CREATE_LINK ${programs_package} ${tree}/usr/share/doc/${programs_package}-dbgsym SYMBOLIC)
  execute_process(COMMAND dpkg-deb --root-owner-group --build ${tree} ${package}
    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${tree})
endforeach()
