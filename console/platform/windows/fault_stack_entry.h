// Where the fault callback finds the stack pointer when the thread is resumed on the fault
// stack: as a call at the top of that stack would leave it, with what the calling convention
// asks a caller to leave above the return address.
#pragma once

#include <cstdint>

namespace Console::Platform {

/// x86-64: the return address's slot below the caller's 32-byte home area, so that the
/// stack pointer is 8 below a multiple of 16 on entry. `Top` is a multiple of 16.
constexpr std::uintptr_t X86_64_Entry_Stack_Pointer(std::uintptr_t Top) {
  return Top - 32 - 8;
}

/// i386: no home area; the return address's slot alone.
constexpr std::uintptr_t I386_Entry_Stack_Pointer(std::uintptr_t Top) {
  return Top - 4;
}

}  // namespace Console::Platform
