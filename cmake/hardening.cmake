# The protections that Debian builds its packages with, for every target of ours (through the
# interface target probes_project_flags): position-independent code, a stack protector, stack
# clash protection, control-flow protection where the processor has it, fortified C library calls in optimised builds, and read-only
# relocations bound at start-up with a non-executable stack. Off for the sanitizer builds,
# whose run-time libraries bring checks of their own.
include(CheckCXXCompilerFlag)

option(PROBES_HARDENED "Build with the hardening flags of Debian's packages" ON)

if(PROBES_HARDENED AND NOT WIN32)
  set_property(TARGET probes_project_flags PROPERTY INTERFACE_POSITION_INDEPENDENT_CODE ON)
  target_compile_options(probes_project_flags INTERFACE -fstack-protector-strong)
  foreach(flag -fstack-clash-protection -fcf-protection)
    string(MAKE_C_IDENTIFIER "PROBES_HAVE${flag}" have_flag)
    check_cxx_compiler_flag(${flag} ${have_flag})
    if(${have_flag})
      target_compile_options(probes_project_flags INTERFACE ${flag})
    endif()
  endforeach()
  # A level that the packager's flags set is kept (debhelper passes dpkg-buildflags' own in
  # CXXFLAGS: 2 on Debian 12 and 13); level 2 only where none is set.
  if(NOT CMAKE_CXX_FLAGS MATCHES "_FORTIFY_SOURCE")
    target_compile_options(probes_project_flags INTERFACE
      $<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE> $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
  endif()
  target_link_options(probes_project_flags INTERFACE -Wl,-z,relro -Wl,-z,now -Wl,-z,noexecstack)
endif()
