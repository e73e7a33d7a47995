// The only interface through which the console runtime reaches the operating system.
// Linux (with glibc) and Windows each implement it in a source of their own, chosen by the
// build; the guard chain of `Run_Guarded` is shared by both (guarded_run.cpp).
#pragma once

#include <cstddef>
#include <cstdint>

#include "byte_streams.h"  // what a read returns besides a count

namespace Console::Platform {

enum class Standard_Stream { Input = 0, Output = 1, Error = 2 };

/// Reads up to `Capacity` bytes of a standard stream into `Buffer`, waiting until at least one
/// is there, also on a stream left non-blocking. Returns the count, `Read_End_Of_Input`, or
/// `Read_Failed` for a read error (a closed handle, a directory, ...). An interrupted read
/// is retried.
long Read(Standard_Stream Stream, unsigned char* Buffer, std::size_t Capacity);

/// Hands `Length` bytes to a standard stream in one write request, continuing after a short
/// write and waiting on a stream left non-blocking. Returns false when the stream did not
/// accept all of them (a full device, a reader gone, a file-size limit); what it accepted
/// stays written. Text mode stays the platform's default.
bool Write(Standard_Stream Stream, const char* Data, std::size_t Length);

/// Whether the stream is bound to a regular disk file (not a console, pipe or device).
bool Is_Regular_File(Standard_Stream Stream);

/// Moves standard input, a regular file, back over the last `Unread` bytes that its last
/// `Read` delivered, so that the next reader of the file starts just after what was used.
/// Best effort: a failure leaves the position where it was.
void Give_Back_Input(std::size_t Unread);

/// Makes a write that the platform would answer with a signal that ends the process (a pipe
/// whose reader has gone, a file past its size limit) come back as a failed write. False
/// when the system refused it: such a write would then end the process without a report.
[[nodiscard]] bool Keep_Write_Failures_From_Ending_Process();

/// Puts the floating-point unit in its default state, every exception masked.
void Reset_Floating_Point();

/// The value of an environment variable, or null when it is not set.
const char* Environment_Value(const char* Name);

/// Platform heap. `Alignment` is 0 for the heap's own alignment, otherwise a power of two
/// above it; a block must be queried and released with the alignment it was taken with.
void* Heap_Take(std::size_t Size, std::size_t Alignment);
std::size_t Heap_Usable_Size(void* Block, std::size_t Alignment);
void Heap_Release(void* Block, std::size_t Alignment);

/// The numbered codes of structured exceptions in which the platform reports faults.
namespace Fault_Code {
inline constexpr std::uint32_t Access_Violation = 0xC0000005;
inline constexpr std::uint32_t Array_Bounds_Exceeded = 0xC000008C;
inline constexpr std::uint32_t Datatype_Misalignment = 0x80000002;
inline constexpr std::uint32_t Float_Denormal_Operand = 0xC000008D;
inline constexpr std::uint32_t Float_Divide_By_Zero = 0xC000008E;
inline constexpr std::uint32_t Float_Inexact_Result = 0xC000008F;
inline constexpr std::uint32_t Float_Invalid_Operation = 0xC0000090;
inline constexpr std::uint32_t Float_Overflow = 0xC0000091;
inline constexpr std::uint32_t Float_Stack_Check = 0xC0000092;
inline constexpr std::uint32_t Float_Underflow = 0xC0000093;
inline constexpr std::uint32_t Integer_Divide_By_Zero = 0xC0000094;
inline constexpr std::uint32_t Integer_Overflow = 0xC0000095;
inline constexpr std::uint32_t Invalid_Disposition = 0xC0000026;
inline constexpr std::uint32_t Noncontinuable_Exception = 0xC0000025;
inline constexpr std::uint32_t Privileged_Instruction = 0xC0000096;
inline constexpr std::uint32_t Single_Step = 0x80000004;
inline constexpr std::uint32_t Stack_Overflow = 0xC00000FD;
inline constexpr std::uint32_t Illegal_Instruction = 0xC000001D;
inline constexpr std::uint32_t Breakpoint = 0x80000003;
}  // namespace Fault_Code

/// What the platform says of a fault.
struct Fault_Report {
  std::uint32_t Code;
  std::uintptr_t Data_Address;  // meaningful for an access violation only
  bool Guarded;                 // whether a `Run_Guarded` was active when it came
};

/// Whether the byte at an address can be read, as far as the platform can tell without
/// reading it. `Unknown`: only a read tells, and the fault handler reads it as its probe
/// (`Probe_Under_Way` set). Signal-safe.
enum class Readability { Readable, Unreadable, Unknown };
Readability Query_Readability(std::uintptr_t Address);

/// Called on the faulting thread, on a stack of its own, and never returns: for a guarded
/// fault it leaves through `Leave_To_Guard`, for one outside every guard it ends the process.
using Fault_Callback = void (*)(const Fault_Report& Fault);

/// Routes processor and operating-system faults that nothing else handles to `Callback`,
/// from the moment its first handler is in place, guarded or not, unblocking them first in
/// case the parent left them blocked (the rest of the parent's mask stays). A fault of the
/// handling itself (beyond the one fault that the fault handler's probe of memory may cause)
/// ends the process at once with status 1. A keyboard interrupt and signals sent by other
/// processes are left to the platform. Returns false when the system refused a part of it (on
/// Linux the fault stack, a handler or the unblocking; on Windows the first-in-line handler):
/// what it did set stays set, but some faults would end the process without a report.
[[nodiscard]] bool Install_Fault_Hook(Fault_Callback Callback);

/// Runs `Body`; returns true when it returned (or a C++ exception left it), false when a
/// fault callback left through `Leave_To_Guard`. Guards nest: the innermost one is active.
bool Run_Guarded(void (*Body)());

/// Abandons the fault callback and the code that faulted, making the innermost active
/// `Run_Guarded` return false. Signal-safe.
[[noreturn]] void Leave_To_Guard();

/// Ends the process through the platform's normal exit path.
[[noreturn]] void Exit_Process(int Status);

/// Ends the process at once, running nothing more in it. Signal-safe.
[[noreturn]] void Exit_Immediately(int Status);

}  // namespace Console::Platform
