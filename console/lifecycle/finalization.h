// Finalization and the report of unhandled failures: the lifecycle's own operations, which
// no program calls.
#pragma once

#include <console/failure.h>

namespace Console {

/// Finalizes the registered objects in reverse order of registration. A failure (or a
/// fault) in one does not stop the others; afterwards PROGRAM_ERROR is raised with the
/// first failure's message, or "exception NAME raised during finalization" when that
/// message is empty.
void Finalize_Library_Objects();

/// Finalizes (unless already done on this path), writes the report of `Unhandled` (or of
/// the failure that finalization raised instead) to standard error and exits with 1.
[[noreturn]] void Unhandled_Exception_Terminate(const Failure_Record& Unhandled);

}  // namespace Console
