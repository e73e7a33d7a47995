// The failure that a fault handler raises. A handler may not throw, so the failure waits in
// a static record for the guarded frame that reports it.
#pragma once

#include <console/failure.h>

namespace Console {

/// Records `Kind` with `Message` unchanged as the failure in flight and leaves the fault
/// handler for the innermost guarded frame. Signal-safe: it allocates nothing and throws
/// nothing.
[[noreturn]] void Raise_From_Signal_Handler(const Failure_Kind& Kind, const char* Message);

/// Records `Kind` with `Message` as the failure in flight, as `Raise_From_Signal_Handler`
/// does, but stays in the handler; returns the record. Signal-safe.
const Failure_Record& Record_From_Signal_Handler(const Failure_Kind& Kind, const char* Message);

/// Whether a fault handler has recorded a failure in this run.
bool Signal_Handler_Failure_Recorded();

/// The failure that the last fault handler raised.
const Failure_Record& Failure_From_Signal_Handler();

}  // namespace Console
