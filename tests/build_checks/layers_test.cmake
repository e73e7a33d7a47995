# The layers of the sources, as the build draws them and the design page shows them, at each
# level where a layer can be crossed:
# - the table: the design page's table of what each facility of the runtime uses is the
#   build's own, the facilities that each facility's target links (console/CMakeLists.txt,
#   written out to LINKS_FILE as the build resolved them);
# - headers: a quoted include names a header beside the file or an offered header of the
#   facility itself or of one that it links, never a way up (".."), which no include
#   directory governs; a public header (<console/...>) included in the runtime is one that
#   the facility itself or one that it links implements; a program and the public headers
#   include the public headers alone (the include directories make any other include fail
#   to compile, this names the rule);
# - the system's headers: only the platform layer's sources and private headers include them;
#   every other folder, the headers that the platform layer offers, the public headers and
#   the programs include the C++ standard library's headers and the public headers alone;
# - symbols: a symbol that a facility's objects (OBJECTS_FILE) use and another facility
#   defines is one of a facility that it links, as NM reads them. (That the rest come from the
#   C and C++ libraries, the link of every object into one program shows: console_every_object.)
# Run by CTest with -D SOURCE_DIR, LINKS_FILE, OBJECTS_FILE and NM.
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

# Which facility implements each public header.
file(GLOB public_headers RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/console/*/public/console/*.h)
foreach(header IN LISTS public_headers)
  string(REGEX MATCH "^console/([a-z_]+)/public/console/(.*)$" parts "${header}")
  set(public_owner_${CMAKE_MATCH_2} ${CMAKE_MATCH_1})
endforeach()

# The includes of every source.
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
  ${SOURCE_DIR}/console/*.h ${SOURCE_DIR}/console/*.cpp
  ${SOURCE_DIR}/dispatch/*.h ${SOURCE_DIR}/dispatch/*.cpp
  ${SOURCE_DIR}/bitops/*.h ${SOURCE_DIR}/bitops/*.cpp)
foreach(source IN LISTS sources)
  string(REGEX MATCH "^console/([a-z_]+)/" in_runtime "${source}")
  set(folder ${CMAKE_MATCH_1})
  # A header that other folders see: a public header, or one that a facility offers.
  set(public_header OFF)
  set(offered_header OFF)
  if(source MATCHES "^console/[a-z_]+/public/")
    set(public_header ON)
  elseif(source MATCHES "^console/[a-z_]+/([a-z_]+/)?include/")
    set(offered_header ON)
  endif()
  set(may_include_system OFF)
  if(folder STREQUAL "platform" AND NOT offered_header)
    set(may_include_system ON)
  endif()
  get_filename_component(own_folder ${source} DIRECTORY)
  file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include")
  foreach(include IN LISTS includes)
    if(include MATCHES "<([^>]+)>")
      set(header ${CMAKE_MATCH_1})
      if(header MATCHES "^console/([a-z_]+\\.h)$")
        set(owner "${public_owner_${CMAKE_MATCH_1}}")
        if(in_runtime AND owner AND NOT owner STREQUAL folder
           AND NOT owner IN_LIST build_uses_${folder})
          list(APPEND failures "${source}: #include <${header}>: console/${owner}/ implements it, which console/${folder}/ does not link")
        elseif(in_runtime AND NOT owner)
          list(APPEND failures "${source}: #include <${header}>: no facility of the runtime implements it")
        endif()
      elseif(NOT header IN_LIST standard_headers AND NOT may_include_system)
        list(APPEND failures "${source}: #include <${header}>: only the platform layer's own sources and private headers include the system's headers")
      endif()
    elseif(include MATCHES "\"([^\"]+)\"")
      set(header ${CMAKE_MATCH_1})
      string(REGEX MATCH "^([a-z_]+)/" has_folder "${header}")
      set(header_folder ${CMAKE_MATCH_1})
      if(header MATCHES "\\.\\.")
        list(APPEND failures "${source}: #include \"${header}\" goes up a folder")
      elseif(public_header)
        list(APPEND failures "${source}: #include \"${header}\": a public header includes the public headers alone")
      elseif(NOT has_folder)
        # Beside the file; in the platform layer also in its private include directories, the
        # layer's folder and each system's (the guard chain, the jump buffer).
        set(beside ${own_folder})
        if(folder STREQUAL "platform")
          list(APPEND beside console/platform console/platform/linux console/platform/windows)
        endif()
        set(found OFF)
        foreach(place IN LISTS beside)
          if(EXISTS ${SOURCE_DIR}/${place}/${header})
            set(found ON)
          endif()
        endforeach()
        if(NOT found)
          list(APPEND failures "${source}: #include \"${header}\" is not in ${own_folder}/")
        endif()
      elseif(NOT in_runtime)
        list(APPEND failures "${source}: #include \"${header}\": a program includes the public headers alone")
      elseif(NOT header_folder STREQUAL folder AND NOT header_folder IN_LIST build_uses_${folder})
        list(APPEND failures "${source}: #include \"${header}\": console/${folder}/ does not link console/${header_folder}/")
      endif()
    endif()
  endforeach()
endforeach()

# The symbols of each facility's objects: what each defines, and what each uses.
file(STRINGS ${OBJECTS_FILE} objects_lines)
set(object_facilities "")
foreach(line IN LISTS objects_lines)
  string(REGEX MATCH "^([a-z_]+):(.*)$" parts "${line}")
  set(facility ${CMAKE_MATCH_1})
  set(objects ${CMAKE_MATCH_2})
  list(APPEND object_facilities ${facility})
  execute_process(COMMAND ${NM} -P ${objects} RESULT_VARIABLE status OUTPUT_VARIABLE table
    ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    list(APPEND failures "${NM} could not read the objects of console/${facility}/: ${err}")
    continue()
  endif()
  string(REPLACE ";" "," table "${table}")
  string(REPLACE "\n" ";" table "${table}")
  set(defined_${facility} "")
  set(used_${facility} "")
  foreach(entry IN LISTS table)
    if(entry MATCHES "^([^ ]+) ([A-Za-z]) ")
      set(symbol ${CMAKE_MATCH_1})
      if(CMAKE_MATCH_2 STREQUAL "U")
        list(APPEND used_${facility} ${symbol})
      elseif(CMAKE_MATCH_2 MATCHES "[TDBRVW]")
        list(APPEND defined_${facility} ${symbol})
      endif()
    endif()
  endforeach()
endforeach()
if(NOT object_facilities)
  list(APPEND failures "${OBJECTS_FILE} names no facility")
endif()
foreach(facility IN LISTS object_facilities)
  list(REMOVE_DUPLICATES used_${facility})
  foreach(symbol IN LISTS used_${facility})
    if(symbol IN_LIST defined_${facility})
      continue()
    endif()
    foreach(other IN LISTS object_facilities)
      if(NOT other STREQUAL facility AND symbol IN_LIST defined_${other}
         AND NOT other IN_LIST build_uses_${facility})
        list(APPEND failures "console/${facility}/ uses ${symbol} of console/${other}/, which it does not link")
      endif()
    endforeach()
  endforeach()
endforeach()

if(failures)
  list(JOIN failures "\n" report)
  message(FATAL_ERROR "${report}")
endif()
list(LENGTH sources count)
list(LENGTH object_facilities linked_count)
message(STATUS "The layers hold in ${count} sources and the objects of ${linked_count} facilities")
