# GoogleTest: the installed package, or built here from the sources that Debian's
# libgtest-dev installs when PROBES_GTEST_SOURCE_DIR names them (the cross builds and the
# libc++ build do). Without either the tests are left out, and configure says so; where the
# tests are the point of the build (the test presets), configure stops instead, so that the
# test command does not end with no tests to run.
set(PROBES_GTEST_SOURCE_DIR "" CACHE PATH "GoogleTest sources to build when no package is found")
set(PROBES_HAVE_GOOGLETEST ON)
# Named sources win: a cross build, or another C++ library, cannot use the installed build.
if(NOT PROBES_GTEST_SOURCE_DIR)
  find_package(GTest QUIET)
endif()
if(NOT GTest_FOUND)
  if(EXISTS "${PROBES_GTEST_SOURCE_DIR}/CMakeLists.txt")
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    add_subdirectory(${PROBES_GTEST_SOURCE_DIR} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    # Its own code, with its own warnings: not ours to make errors of.
    set_target_properties(gtest gtest_main PROPERTIES COMPILE_WARNING_AS_ERROR OFF)
    if(NOT TARGET GTest::gtest)
      add_library(GTest::gtest ALIAS gtest)
      add_library(GTest::gtest_main ALIAS gtest_main)
    endif()
  elseif(PROBES_TESTS_REQUIRED)
    message(FATAL_ERROR "The tests need GoogleTest: install the package libgtest-dev.")
  else()
    message(STATUS "GoogleTest not found (install libgtest-dev): building without the tests")
    set(PROBES_HAVE_GOOGLETEST OFF)
  endif()
endif()
