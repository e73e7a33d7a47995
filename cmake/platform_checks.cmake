# What the runtime and its tests take from the system, asked rather than assumed. The
# project has been made to work on Linux (with glibc) and on Windows (mingw-w64); on any
# other system configure stops and names what it lacks, instead of building something that
# has never run there.
include(CheckCXXSymbolExists)
include(CheckIncludeFileCXX)

set(probes_missing "")
# Checks that `symbol` is declared by `headers`, remembering it under `name` if not.
macro(probes_require symbol headers name)
  string(MAKE_C_IDENTIFIER "PROBES_HAVE_${symbol}" probes_have)
  check_cxx_symbol_exists(${symbol} "${headers}" ${probes_have})
  if(NOT ${probes_have})
    list(APPEND probes_missing "${name}")
  endif()
endmacro()

if(WIN32)
  probes_require(AddVectoredExceptionHandler "windows.h" "AddVectoredExceptionHandler (windows.h)")
  probes_require(_msize "malloc.h" "_msize (malloc.h)")
elseif(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  set(CMAKE_REQUIRED_DEFINITIONS -D_GNU_SOURCE)
  probes_require(malloc_usable_size "malloc.h" "malloc_usable_size (malloc.h)")
  probes_require(sigaltstack "signal.h" "sigaltstack (signal.h)")
  probes_require(SA_ONSTACK "signal.h" "SA_ONSTACK (signal.h)")
  probes_require(fesetenv "fenv.h" "fesetenv (fenv.h)")
  probes_require(poll "poll.h" "poll (poll.h)")
  if(PROBES_BUILD_TESTS)
    probes_require(openpty "pty.h" "openpty (pty.h), for the terminal tests")
    probes_require(pipe2 "unistd.h;fcntl.h" "pipe2 (unistd.h), for the process tests")
    probes_require(PT_SETSIGINFO "sys/ptrace.h" "PTRACE_SETSIGINFO, for the fault tests")
    probes_require(SYS_rt_tgsigqueueinfo "sys/syscall.h"
                   "SYS_rt_tgsigqueueinfo, for the fault tests")
    if(NOT CMAKE_CROSSCOMPILING AND NOT EXISTS /proc/self/stat)
      list(APPEND probes_missing "/proc/PID/stat, for the process tests")
    endif()
  endif()
  unset(CMAKE_REQUIRED_DEFINITIONS)
else()
  list(APPEND probes_missing "a system the project has been made to work on (Linux, Windows)")
endif()

if(probes_missing)
  list(JOIN probes_missing "\n  " probes_missing_lines)
  message(FATAL_ERROR "This system (${CMAKE_SYSTEM_NAME}) lacks what the project needs:\n"
                      "  ${probes_missing_lines}")
endif()
