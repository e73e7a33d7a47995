// The translation of processor and operating-system faults into failures: one table keyed
// by the numbered codes of structured exceptions, shared by every platform.
#pragma once

#include <console/failure_kinds.h>

#include <cstdint>

#include "platform/platform.h"

namespace Console {

namespace Fault_Code = Platform::Fault_Code;

struct Fault_Translation {
  const Failure_Kind* Kind;
  const char* Message;
};

/// Tells whether the byte at an address can be read. The real probe never returns false:
/// a probe that faults is caught by `Probe_Under_Way` instead.
using Memory_Probe = bool (*)(std::uintptr_t Address);

/// The kind and message for `Fault`. An access violation at an address that is a multiple
/// of 4, met while `Probe_Under_Way` is clear, asks `Probe` for the byte 4096 above it:
/// readable means a stack overflow. Pure but for the probe; signal-safe.
Fault_Translation Translate_Fault(const Platform::Fault_Report& Fault, bool Probe_Under_Way,
                                  Memory_Probe Probe);

}  // namespace Console
