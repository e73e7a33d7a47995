// The process-wide handler that turns a fault into a failure.
#pragma once

#include <console/failure.h>

#include "platform/platform.h"

namespace Console {

/// Translates `Fault` through the fault table and raises the failure from the signal
/// handler for the active guard; never returns. Runs on the faulting thread, on the fault
/// stack.
[[noreturn]] void Fault_Handler(const Platform::Fault_Report& Fault);

/// Records the failure that `Fault` translates to as the one raised from the signal handler,
/// without leaving the handler, and returns it: for a fault that no guard is there to take.
/// Signal-safe.
const Failure_Record& Record_Fault(const Platform::Fault_Report& Fault);

}  // namespace Console
