# The layers of the sources, as the build draws them and the design page shows them:
# - the design page's table of what each facility of the runtime uses is the build's own: the
#   facilities that each facility's target links (console/CMakeLists.txt, written out to
#   LINKS_FILE as the build resolved them);
# - only console/platform/ includes a header of the operating system: every other folder of
#   the runtime, its public headers and the programs include the C++ standard library's
#   headers and the public headers alone, with <>;
# - a quoted include names a header beside the file or, in the runtime, an offered header of
#   the facility itself or of one that it links, never a way up (".."), which no include
#   directory governs. (The include directories make any other include fail to compile.)
# Run by CTest with -D SOURCE_DIR and LINKS_FILE.
cmake_minimum_required(VERSION 3.25)
set(standard_headers algorithm any array atomic bit bitset cassert cctype cerrno cfenv cfloat
  charconv chrono cinttypes climits clocale cmath compare complex concepts condition_variable
  coroutine csetjmp csignal cstdarg cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar
  cwctype deque exception execution filesystem format forward_list fstream functional future
  initializer_list iomanip ios iosfwd iostream istream iterator latch limits list locale map
  memory memory_resource mutex new numbers numeric optional ostream queue random ranges ratio
  regex scoped_allocator semaphore set shared_mutex source_location span sstream stack
  stdexcept stop_token streambuf string string_view syncstream system_error thread tuple
  type_traits typeindex typeinfo unordered_map unordered_set utility valarray variant vector
  version)

set(failures "")

# What each facility's target links, of the other facilities.
file(STRINGS ${LINKS_FILE} links_lines)
set(facilities "")
foreach(line IN LISTS links_lines)
  string(REGEX MATCH "^([a-z_]+):(.*)$" parts "${line}")
  set(facility ${CMAKE_MATCH_1})
  string(REGEX MATCHALL "console_[a-z_]+" linked "${CMAKE_MATCH_2}")
  list(REMOVE_ITEM linked console_public_headers)
  list(TRANSFORM linked REPLACE "^console_" "")
  list(SORT linked)
  list(APPEND facilities ${facility})
  set(build_uses_${facility} "${linked}")
endforeach()
if(NOT facilities)
  list(APPEND failures "${LINKS_FILE} names no facility")
endif()

# What the design page says of each.
file(STRINGS ${SOURCE_DIR}/docs/design.md design_lines REGEX "^\\| `console/[a-z_]+/` \\|")
set(shown "")
foreach(line IN LISTS design_lines)
  string(REGEX MATCH "^\\| `console/([a-z_]+)/` \\| ([^|]*) \\|" parts "${line}")
  set(facility ${CMAKE_MATCH_1})
  string(REGEX MATCHALL "`console/[a-z_]+/`" named "${CMAKE_MATCH_2}")
  set(uses "")
  foreach(name IN LISTS named)
    string(REGEX REPLACE "`console/([a-z_]+)/`" "\\1" name "${name}")
    list(APPEND uses ${name})
  endforeach()
  list(SORT uses)
  list(APPEND shown ${facility})
  if(NOT facility IN_LIST facilities)
    list(APPEND failures "docs/design.md shows console/${facility}/, which the build does not have")
  elseif(NOT "${uses}" STREQUAL "${build_uses_${facility}}")
    list(APPEND failures "docs/design.md: console/${facility}/ uses [${uses}], the build lets it use [${build_uses_${facility}}]")
  endif()
endforeach()
foreach(facility IN LISTS facilities)
  if(NOT facility IN_LIST shown)
    list(APPEND failures "docs/design.md has no row for console/${facility}/")
  endif()
endforeach()

# The includes of every source but the platform layer's.
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
  ${SOURCE_DIR}/console/*.h ${SOURCE_DIR}/console/*.cpp
  ${SOURCE_DIR}/dispatch/*.h ${SOURCE_DIR}/dispatch/*.cpp
  ${SOURCE_DIR}/bitops/*.h ${SOURCE_DIR}/bitops/*.cpp)
foreach(source IN LISTS sources)
  string(REGEX MATCH "^console/([a-z_]+)/" in_runtime "${source}")
  set(folder ${CMAKE_MATCH_1})
  if(folder STREQUAL "platform")
    continue()
  endif()
  get_filename_component(own_folder ${source} DIRECTORY)
  file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include")
  foreach(include IN LISTS includes)
    if(include MATCHES "<([^>]+)>")
      set(header ${CMAKE_MATCH_1})
      if(NOT header MATCHES "^console/[a-z_]+\\.h$" AND NOT header IN_LIST standard_headers)
        list(APPEND failures "${source}: #include <${header}>: only console/platform/ includes the system's headers")
      endif()
    elseif(include MATCHES "\"([^\"]+)\"")
      set(header ${CMAKE_MATCH_1})
      string(REGEX MATCH "^([a-z_]+)/" has_folder "${header}")
      set(header_folder ${CMAKE_MATCH_1})
      if(header MATCHES "\\.\\.")
        list(APPEND failures "${source}: #include \"${header}\" goes up a folder")
      elseif(NOT has_folder)
        if(NOT EXISTS ${SOURCE_DIR}/${own_folder}/${header})
          list(APPEND failures "${source}: #include \"${header}\" is not in ${own_folder}/")
        endif()
      elseif(NOT in_runtime OR folder STREQUAL "include")
        list(APPEND failures "${source}: #include \"${header}\": a program and the public headers include the public headers alone")
      elseif(NOT header_folder STREQUAL folder AND NOT header_folder IN_LIST build_uses_${folder})
        list(APPEND failures "${source}: #include \"${header}\": console/${folder}/ does not link console/${header_folder}/")
      endif()
    endif()
  endforeach()
endforeach()

if(failures)
  list(JOIN failures "\n" report)
  message(FATAL_ERROR "${report}")
endif()
list(LENGTH sources count)
message(STATUS "The layers hold in ${count} sources")
