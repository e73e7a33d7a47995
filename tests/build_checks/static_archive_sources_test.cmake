# debian/static-archive-sources over fake linker maps: an archive that no package owns stops
# it with an error that names the archive, whatever follows; an owned one gives its source
# package and version; --source keeps that source's entry alone; an archive of the build
# folder is left out. Run by CTest with -D SOURCE_DIR, WORK_DIR and CXX_COMPILER, where
# dpkg-query answers.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(script ${SOURCE_DIR}/debian/static-archive-sources)

execute_process(COMMAND ${CXX_COMPILER} -print-file-name=libc.a OUTPUT_VARIABLE libc
  OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${CXX_COMPILER} -print-file-name=libstdc++.a OUTPUT_VARIABLE libstdcxx
  OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT IS_ABSOLUTE "${libc}" OR NOT IS_ABSOLUTE "${libstdcxx}")
  message(FATAL_ERROR "the compiler names no static C or C++ library: [${libc}] [${libstdcxx}]")
endif()

# A map with one archive member a line, as the linker lists those that it took.
function(fake_map name)
  set(text "Archive member included to satisfy reference by file (symbol)\n\n")
  foreach(archive IN LISTS ARGN)
    string(APPEND text "${archive}(member.o)\n                              main.o (symbol)\n")
  endforeach()
  file(WRITE ${WORK_DIR}/${name}.map "${text}")
endfunction()
fake_map(unowned_first /nonexistent/probes/libunowned.a ${libc})
fake_map(owned ${libc})
fake_map(both ${libstdcxx} ${libc})
fake_map(own_build ${SOURCE_DIR}/build/libconsole.a ${libc})

# expect(MAP STATUS OUTPUT_REGEX ERROR_REGEX [OPTION...]), run from the sources' top folder as
# debian/rules runs it.
function(expect map expected_status output_regex error_regex)
  execute_process(COMMAND sh ${script} ${ARGN} ${WORK_DIR}/${map}.map
    WORKING_DIRECTORY ${SOURCE_DIR}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status STREQUAL expected_status OR NOT out MATCHES "${output_regex}"
     OR NOT err MATCHES "${error_regex}")
    message(FATAL_ERROR "${map} ${ARGN}: status ${status}, output [${out}], error [${err}]")
  endif()
endfunction()
set(glibc "glibc \\(= [^)]+\\)")
expect(unowned_first 1 "^$" "no package owns /nonexistent/probes/libunowned\\.a")
expect(owned 0 "^${glibc}\n$" "^$")
expect(both 0 "^gcc-[0-9]+ \\(= [^)]+\\), ${glibc}\n$" "^$")
expect(both 0 "^${glibc}\n$" "^$" --source glibc)
expect(own_build 0 "^${glibc}\n$" "^$")
