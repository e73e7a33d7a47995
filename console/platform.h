// The only interface through which the console runtime reaches the operating system.
// POSIX and Windows each implement it in a source of their own, chosen by the build.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Console::Platform {

enum class Standard_Stream { Input, Output, Error };

/// What `Read` returns besides a positive byte count.
inline constexpr long Read_End_Of_Input = 0;
inline constexpr long Read_Failed = -1;

/// Reads up to `Capacity` bytes of a standard stream into `Buffer`, waiting until at least one
/// is there. Returns the count, `Read_End_Of_Input`, or `Read_Failed` for a read error
/// (a closed handle, a directory, ...). An interrupted read is retried.
long Read(Standard_Stream Stream, unsigned char* Buffer, std::size_t Capacity);

/// Hands `Length` bytes to a standard stream in one write request, continuing after a short
/// write. Returns false when the stream did not accept all of them; what it accepted stays
/// written. Text mode stays the platform's default.
bool Write(Standard_Stream Stream, const char* Data, std::size_t Length);

/// Whether the stream is bound to a regular disk file (not a console, pipe or device).
bool Is_Regular_File(Standard_Stream Stream);

/// Makes a write to a pipe whose reader has gone come back as a failed write instead of
/// ending the process.
void Keep_Broken_Pipes_From_Ending_Process();

/// Puts the floating-point unit in its default state, every exception masked.
void Reset_Floating_Point();

/// The value of an environment variable, or null when it is not set.
const char* Environment_Value(const char* Name);

/// Platform heap. `Alignment` is 0 for the heap's own alignment, otherwise a power of two
/// above it; a block must be queried and released with the alignment it was taken with.
void* Heap_Take(std::size_t Size, std::size_t Alignment);
std::size_t Heap_Usable_Size(void* Block, std::size_t Alignment);
void Heap_Release(void* Block, std::size_t Alignment);

/// What the platform says of a fault, in the numbered codes of structured exceptions.
struct Fault_Report {
  std::uint32_t Code;
  std::uintptr_t Data_Address;  // meaningful for an access violation only
};

/// Called on the faulting thread, on a stack of its own; it must leave through
/// `Leave_To_Guard` and never return.
using Fault_Callback = void (*)(const Fault_Report& Fault);

/// Routes processor and operating-system faults that nothing else handles to `Callback`.
/// A keyboard interrupt and signals sent by other processes are left to the platform.
void Install_Fault_Hook(Fault_Callback Callback);

/// Runs `Body`; returns true when it returned (or a C++ exception left it), false when a
/// fault callback left through `Leave_To_Guard`. Guards nest: the innermost one is active.
bool Run_Guarded(void (*Body)());

/// Abandons the fault callback and the code that faulted, making the innermost active
/// `Run_Guarded` return false. Signal-safe.
[[noreturn]] void Leave_To_Guard();

/// Ends the process through the platform's normal exit path.
[[noreturn]] void Exit_Process(int Status);

}  // namespace Console::Platform
