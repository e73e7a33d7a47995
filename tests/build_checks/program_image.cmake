# Checks the programs as shipped with readelf: position-independent (an ELF of type DYN),
# with the unwinder's search table (GNU_EH_FRAME, without which the first throw sorts every
# unwind entry; 32-bit ARM unwinds through its own sorted index, EXIDX), read-only relocations bound at start-up, a stack that cannot be executed,
# the stack protector linked, and, when linked statically, no program interpreter. A shipped
# program linked on the shared C library needs no shared library but the C library, its
# loader and, where LIBM_SHARED is set, libm, and exports no symbol: the loader would look
# each one up as the program starts. (A static PIE relocates itself without look-ups.) One
# linked on the shared C++ library as well (SHARED_CXX, as the Debian packages link them)
# needs that library and libgcc_s besides, and exports what such a link must and nothing
# else: the global operator new and delete that the runtime replaces, so that the C++
# library's own calls reach them (and at most the C++ library's terminate handler and 32-bit
# ARM's handlers of a zero divisor, __aeabi_idiv0 and __aeabi_ldiv0, which the runtime
# stands in for).
# Run by CTest with -D READELF, STATIC (ON or OFF), LIBM_SHARED (ON or OFF), SHARED_CXX (ON
# or OFF), PROGRAMS and SHIPPED (lists; SHIPPED among PROGRAMS).
cmake_policy(VERSION 3.25)

foreach(program IN LISTS PROGRAMS)
  execute_process(COMMAND ${READELF} -W --file-header --program-headers --dynamic --symbols
      ${program} OUTPUT_VARIABLE image RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "readelf cannot read ${program}")
  endif()
  set(wanted
    "Type: +DYN" "position-independent"
    "(GNU_EH_FRAME|EXIDX)" "the unwinder's search table (32-bit ARM: its index, EXIDX)"
    "GNU_RELRO" "read-only relocations"
    "(BIND_NOW|FLAGS_1[^\n]*NOW)" "immediate binding"
    "GNU_STACK[^\n]* RW  " "a stack that cannot be executed"
    "__stack_chk_fail" "the stack protector")
  while(wanted)
    list(POP_FRONT wanted pattern what)
    if(NOT image MATCHES "${pattern}")
      message(FATAL_ERROR "${program} lacks ${what} (${pattern})")
    endif()
  endwhile()
  if(STATIC AND image MATCHES "INTERP")
    message(FATAL_ERROR "${program} was to be static but asks for a program interpreter")
  endif()
  set(allowed "libc\\.so\\.[0-9]+|ld[-.a-z0-9_]*\\.so(\\.[0-9]+)?")
  if(LIBM_SHARED OR SHARED_CXX)
    string(APPEND allowed "|libm\\.so\\.[0-9]+")
  endif()
  if(SHARED_CXX)
    string(APPEND allowed "|libstdc\\+\\+\\.so\\.[0-9]+|libgcc_s\\.so\\.[0-9]+")
  endif()
  if(NOT program IN_LIST SHIPPED)
    continue()
  endif()
  if(NOT STATIC)
    string(REGEX MATCH "Symbol table '\\.dynsym'[^\n]*\n([^S\n][^\n]*\n)*" dynamic_symbols
           "${image}")
    string(REGEX MATCHALL "\n *[0-9]+: [^\n]*" entries "${dynamic_symbols}")
    set(exported_entries 0)
    foreach(entry IN LISTS entries)
      if(entry MATCHES " (UND|SECTION) ")
        continue()
      endif()
      # The replaced operators new[] and delete[] (_Znw, _Zna, _Zdl, _Zda with any operands),
      # __gnu_cxx::__verbose_terminate_handler, and 32-bit ARM's __aeabi_idiv0 and _ldiv0.
      if(SHARED_CXX AND entry MATCHES " (_Z(nw|na|dl|da)[A-Za-z0-9_]+|_ZN9__gnu_cxx27__verbose_terminate_handlerEv|__aeabi_[il]div0)$")
        math(EXPR exported_entries "${exported_entries} + 1")
        continue()
      endif()
      message(FATAL_ERROR "${program} exports a symbol:${entry}")
    endforeach()
    if(SHARED_CXX AND exported_entries EQUAL 0)
      message(FATAL_ERROR "${program} exports no operator new: the C++ library's own calls would not reach the heap allowance")
    endif()
  endif()
  string(REGEX MATCHALL "Shared library: \\[[^]]+\\]" needed "${image}")
  foreach(entry IN LISTS needed)
    string(REGEX REPLACE "Shared library: \\[(.*)\\]" "\\1" library "${entry}")
    if(NOT library MATCHES "^(${allowed})$")
      message(FATAL_ERROR "${program} needs ${library}: only the C library was to be shared")
    endif()
  endforeach()
endforeach()
