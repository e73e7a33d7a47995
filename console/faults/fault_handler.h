// The process-wide handler that turns a fault into a failure.
#pragma once

#include "platform/platform.h"

namespace Console {

/// Translates `Fault` through the fault table and raises the failure from the signal
/// handler; never returns. Runs on the faulting thread, on the fault stack.
[[noreturn]] void Fault_Handler(const Platform::Fault_Report& Fault);

}  // namespace Console
