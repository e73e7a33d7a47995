# Release programs linked as static position-independent executables (-static-pie), so that
# a run does not pay for loading and relocating libstdc++, libm and libgcc_s, with unused
# sections dropped. The start file of a static PIE registers no unwind table: the unwinder
# finds an entry through the binary search table of the unwind entries (PT_GNU_EH_FRAME),
# so the first throw is a look-up, not a sort of every entry. A test checks that the table
# is there (tests/build_checks/program_image.cmake).
#
# Where the C library has no static PIE start file (rcrt1.o), the programs are ordinary
# position-independent executables on the shared C library alone: libstdc++, libgcc and
# libm (for fesetenv) are taken statically and unused sections dropped, so that the loader
# maps and relocates one library, as for a C program, and binds only the symbols that the
# programs use. Configure says which link it chose.
#
# No link-time optimisation: g++ LTO with a static link leaves the unwind table without its
# terminator, and every throw then faults.
include(CheckCXXSourceCompiles)
include(CheckCXXSourceRuns)

if(WIN32)
  set(probes_static_default OFF)  # the Windows toolchain links statically already
else()
  set(probes_static_default ON)
endif()
option(PROBES_STATIC_PROGRAMS "Link the programs as static PIE, dropping unused sections"
       ${probes_static_default})

set(probes_static_link_options "")
set(probes_static_link_libraries "")
set(probes_program_compile_options "")
set(PROBES_RESET_FLOATING_POINT_BY_CONTROL_WORD OFF)
if(PROBES_STATIC_PROGRAMS)
  set(CMAKE_REQUIRED_LINK_OPTIONS -static-pie)
  set(CMAKE_REQUIRED_FLAGS -fPIE)
  # Run where the build can run what it makes (natively, or under the cross build's
  # emulator): with Debian 12's multiarch C library for s390x a static PIE links, and faults
  # as it starts.
  if(CMAKE_CROSSCOMPILING AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
    check_cxx_source_compiles("int main() { return 0; }" PROBES_HAVE_STATIC_PIE)
  else()
    check_cxx_source_runs("int main() { return 0; }" PROBES_HAVE_STATIC_PIE)
    # A cross build's check that faults gives FAILED_TO_RUN, which if() takes for true.
    if(NOT PROBES_HAVE_STATIC_PIE STREQUAL "1")
      set(PROBES_HAVE_STATIC_PIE "")
    endif()
  endif()
  unset(CMAKE_REQUIRED_LINK_OPTIONS)
  unset(CMAKE_REQUIRED_FLAGS)
  target_compile_options(probes_project_flags INTERFACE -ffunction-sections -fdata-sections)
  if(PROBES_HAVE_STATIC_PIE)
    set(probes_static_link_options -static-pie -Wl,--gc-sections -Wl,--eh-frame-hdr)
  else()
    message(STATUS "No static PIE with this C library: the programs are PIE on the shared C "
                   "library alone, the C++ library, libgcc and libm linked statically")
    # No symbol of the programs' own is exported either: on mips and riscv64 the linker
    # would otherwise bind every reference to one by a look-up at start-up. The version
    # script also keeps in what the objects given by name define (the heap hooks' copy of
    # the failures' type information).
    set(probes_static_link_options -static-libstdc++ -static-libgcc -Wl,--as-needed
                                   -Wl,--gc-sections -Wl,--eh-frame-hdr -Wl,--exclude-libs,ALL
                                   -Wl,--version-script=${PROJECT_SOURCE_DIR}/cmake/programs_export_nothing.map)
    set(probes_program_compile_options -fvisibility=hidden)
    # After the objects and the runtime, so that fesetenv comes from libm.a; the driver's own
    # -lm then goes unused and, as needed only, is not recorded. One argument: the driver
    # would take a -lm of its own apart from the options around it. Some libm.a need the
    # static C library (armel's, ppc64el's): there libm stays shared.
    set(CMAKE_REQUIRED_LINK_OPTIONS ${probes_static_link_options})
    set(CMAKE_REQUIRED_LIBRARIES "-Wl,--push-state,-Bstatic,-lm,--pop-state")
    check_cxx_source_compiles("#include <cfenv>\nint main() { return std::fesetenv(FE_DFL_ENV); }"
                              PROBES_HAVE_STATIC_LIBM_ON_SHARED_LIBC)
    unset(CMAKE_REQUIRED_LINK_OPTIONS)
    unset(CMAKE_REQUIRED_LIBRARIES)
    if(PROBES_HAVE_STATIC_LIBM_ON_SHARED_LIBC)
      set(probes_static_link_libraries "-Wl,--push-state,-Bstatic,-lm,--pop-state")
    else()
      # Loading libm.so costs more than the rest of the start-up above a C program's: the
      # floating-point unit is reset through the C library's control word instead.
      check_cxx_source_compiles(
        "#include <fpu_control.h>\nint main() { _FPU_SETCW(_FPU_DEFAULT); return 0; }"
        PROBES_HAVE_FPU_CONTROL_WORD)
      if(PROBES_HAVE_FPU_CONTROL_WORD)
        set(PROBES_RESET_FLOATING_POINT_BY_CONTROL_WORD ON)
        message(STATUS "libm.a needs the static C library here: the programs reset the "
                       "floating-point unit through its control word and need no libm")
      else()
        message(STATUS "libm.a needs the static C library here: libm stays shared")
      endif()
    endif()
  endif()
elseif(NOT WIN32 AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize")
  # On the shared C and C++ libraries (as the Debian packages link them) a program exports
  # what those libraries' own calls must reach, and nothing else: the global operator new
  # and delete of the heap hooks, and on 32-bit ARM the handlers of a zero divisor that
  # libgcc_s's division helpers call. Each is exported by name, and a version script keeps
  # every other symbol in: on mips and riscv64 the loader would otherwise bind each
  # reference to the programs' own data by a look-up at start-up. (The sanitizers' builds
  # keep the usual link: their run-time libraries look for symbols of their own in the
  # program.)
  set(probes_shared_exports _Znw* _Zna* _Zdl* _Zda* __aeabi_idiv0 __aeabi_ldiv0)
  list(JOIN probes_shared_exports ";\n    " probes_shared_exports_text)
  file(WRITE ${PROJECT_BINARY_DIR}/programs_exports.map
    "{\n  global:\n    ${probes_shared_exports_text};\n  local: *;\n};\n")
  set(probes_static_link_options
      "LINKER:--version-script=${PROJECT_BINARY_DIR}/programs_exports.map")
  foreach(pattern IN LISTS probes_shared_exports)
    list(APPEND probes_static_link_options "LINKER:--export-dynamic-symbol=${pattern}")
  endforeach()
  set(probes_program_compile_options -fvisibility=hidden)
endif()

# Links `target` as the programs are shipped.
function(probes_ship_program target)
  target_link_options(${target} PRIVATE ${probes_static_link_options})
  target_link_libraries(${target} PRIVATE ${probes_static_link_libraries})
  target_compile_options(${target} PRIVATE ${probes_program_compile_options})
endfunction()
