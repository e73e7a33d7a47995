// A fault delivered to a child from outside, as a debugger does it: the child stopped with
// ptrace and resumed with a fault signal that carries the kernel's own code. POSIX only.
#pragma once

#include "program_run.h"

namespace Test_Support {

/// Delivers `Signal` with `Code` (and a null address) to `Program`, which must be asleep in
/// a read. False when this system does not allow ptrace; a test then skips.
bool Deliver_Fault_As_Debugger(Child& Program, int Signal, int Code);

/// Why a test of a debugger's fault skips under an emulator.
inline constexpr const char* No_Debugger_Under_Emulator =
    "under qemu-user the debugger would stop the emulator, not the program: qemu-user has no "
    "ptrace for its guest";

}  // namespace Test_Support
