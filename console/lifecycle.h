// The frame that every program runs in: start-up, the main procedure, finalization, and the
// report of a failure that nothing handled.
#pragma once

#include "failure.h"

namespace Console {

struct Program_Parts {
  /// The program's own library set-up, after the console files; may be null.
  void (*Elaborate)();
  /// The main procedure.
  void (*Main)();
};

/// The program entry. Resets the floating-point unit, installs the fault handler, sets up
/// the console files and registers their closer, elaborates the program, runs its main
/// procedure and finalizes; exits with 0. Any failure that leaves one of these steps is
/// reported by `Unhandled_Exception_Terminate`. The command line is not read.
[[noreturn]] void Run_Program(int Argument_Count, char** Arguments, const Program_Parts& Parts);

/// Registers a library-level object for finalization, which runs in reverse order of
/// registration. Raises PROGRAM_ERROR when the (small, fixed) registry is full.
void Register_Finalization(void (*Finalize)());

/// Finalizes the registered objects in reverse order of registration. A failure does not
/// stop the others; afterwards PROGRAM_ERROR is raised with the first failure's message,
/// or "exception NAME raised during finalization" when that message is empty.
void Finalize_Library_Objects();

/// Set by the report path just before it finalizes; never by the normal end.
bool Finalization_Done();

/// Finalizes (unless already done on this path), writes the report of `Unhandled` (or of
/// the failure that finalization raised instead) to standard error and exits with 1.
[[noreturn]] void Unhandled_Exception_Terminate(const Failure_Record& Unhandled);

}  // namespace Console
