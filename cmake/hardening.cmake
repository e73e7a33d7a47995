# The protections that Debian builds its packages with, for every target of ours: position-
# independent code, a stack protector, stack clash protection, control-flow protection where
# the processor has it, fortified C library calls in optimised builds, and read-only
# relocations bound at start-up with a non-executable stack. Off for the sanitizer builds,
# whose run-time libraries bring checks of their own.
include(CheckCXXCompilerFlag)

option(PROBES_HARDENED "Build with the hardening flags of Debian's packages" ON)

if(PROBES_HARDENED AND NOT WIN32)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  add_compile_options(-fstack-protector-strong)
  foreach(flag -fstack-clash-protection -fcf-protection)
    string(MAKE_C_IDENTIFIER "PROBES_HAVE${flag}" have_flag)
    check_cxx_compiler_flag(${flag} ${have_flag})
    if(${have_flag})
      add_compile_options(${flag})
    endif()
  endforeach()
  add_compile_options($<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE>
                      $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
  add_link_options(-Wl,-z,relro -Wl,-z,now -Wl,-z,noexecstack)
endif()
