// The write request to a standard stream, inline: the programs make one per text and per
// line feed, so this is the hot path of a dialogue. The output files call it directly for
// the standard streams. Signal-safe.
#pragma once

#include <cstddef>

#include "platform/platform.h"

#if defined(__SANITIZE_ADDRESS__)
#define CONSOLE_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CONSOLE_SANITIZED 1
#endif
#endif

// The facilities that include this header see no header of the system: the system call's
// number is written out here (platform_linux.cpp checks it against <sys/syscall.h>), and
// the C library's write is reached through the platform layer's own source.
namespace Console::Platform {

/// The write system call's number on x86-64 Linux.
inline constexpr long X86_64_Write_System_Call = 1;

/// The C library's write: the count written, or the error as a negative number.
long C_Library_Write(int Descriptor, const char* Data, std::size_t Length);

/// One write system call: the count written, or the error as a negative number. On x86-64
/// Linux it is the system call itself: the kernel keeps every register but the result and
/// two scratch ones, so the caller keeps its own in place for what follows, where the C
/// library's wrapper would cost a call, a cancellation check and the saving of the
/// arguments around it. A sanitized build goes through the C library's write, whose
/// interceptor checks the buffer.
inline long System_Write(int Descriptor, const char* Data, std::size_t Length) {
#if defined(__x86_64__) && defined(__linux__) && !defined(CONSOLE_SANITIZED)
  long Result;
  __asm__ volatile("syscall"
                   : "=a"(Result)
                   : "0"(X86_64_Write_System_Call), "D"(static_cast<long>(Descriptor)), "S"(Data),
                     "d"(Length)
                   : "rcx", "r11", "memory");
  return Result;
#else
  return C_Library_Write(Descriptor, Data, Length);
#endif
}

/// The rest of a write that the stream did not take at once (`Count` is what the first
/// request gave): a short write, an interrupted one, or a stream left non-blocking. As
/// `Write` answers.
[[gnu::cold]] bool Write_Rest(int Descriptor, const char* Data, std::size_t Length, long Count);

/// `Write`, inline.
inline bool Write_Standard(Standard_Stream Stream, const char* Data, std::size_t Length) {
  // The streams are numbered as their descriptors.
  const int Descriptor = static_cast<int>(Stream);
  const long Count = System_Write(Descriptor, Data, Length);
  if (Count == static_cast<long>(Length)) [[likely]]
    return true;
  return Write_Rest(Descriptor, Data, Length, Count);
}

}  // namespace Console::Platform
