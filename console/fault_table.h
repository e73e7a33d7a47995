// The translation of processor and operating-system faults into failures: one table keyed
// by the numbered codes of structured exceptions, shared by every platform.
#pragma once

#include <cstdint>

#include "failure_kinds.h"
#include "platform.h"

namespace Console {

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

struct Fault_Translation {
  const Failure_Kind* Kind;
  const char* Message;
};

/// Tells whether the byte at an address can be read. The real probe never returns false:
/// a probe that faults is caught by the testing mark instead.
using Memory_Probe = bool (*)(std::uintptr_t Address);

/// The kind and message for `Fault`. An access violation at an address that is a multiple
/// of 4, met while `Testing_Mark` is clear, asks `Probe` for the byte 4096 above it:
/// readable means a stack overflow. Pure but for the probe; signal-safe.
Fault_Translation Translate_Fault(const Platform::Fault_Report& Fault, bool Testing_Mark,
                                  Memory_Probe Probe);

}  // namespace Console
