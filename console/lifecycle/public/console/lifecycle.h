// The frame that every program runs in: start-up, the main procedure, finalization, and the
// report of a failure that nothing handled.
#pragma once

namespace Console {

struct Program_Parts {
  /// The program's own library set-up, after the console files; may be null.
  void (*Elaborate)();
  /// The main procedure.
  void (*Main)();
};

/// The program entry. Resets the floating-point unit, installs the fault handler, registers
/// the closer of the console files and sets them up, elaborates the program, runs its main
/// procedure and finalizes; exits with 0. Any failure that leaves one of these steps (or a
/// fault, or a C++ exception that is no failure, as PROGRAM_ERROR) is finalized and
/// reported on standard error, and the process exits with 1. The command line is not read.
[[noreturn]] void Run_Program(int Argument_Count, char** Arguments, const Program_Parts& Parts);

/// Registers a library-level object for finalization, which runs in reverse order of
/// registration. Raises PROGRAM_ERROR when the (small, fixed) registry is full.
void Register_Finalization(void (*Finalize)());

}  // namespace Console
