// What the POSIX test support shares: failing a test step with errno's text, pipes,
// temporary files, descriptors opened before a fork, and a child's status. POSIX only.
#pragma once

#include <string>

#include "program_run.h"

namespace Test_Support::Posix {

/// Throws for a failed step of the test itself, naming `What` and errno's text.
[[noreturn]] void Fail(const char* What);

/// A pipe whose two ends close on exec.
void Make_Pipe(int (&Ends)[2]);

/// The name of a new temporary file that holds `Content`.
std::string Temporary_File_With(const std::string& Content);

/// Opened before the fork, close-on-exec, so that no descriptor but 0, 1 and 2 reaches the
/// program and none can land on a standard stream that the child closed.
int Open_Before_Fork(const char* Path, int Flags);

/// The exit status or the ending signal of a child, as waitpid gave it.
void Record_Status(int Status, Outcome& Into);

}  // namespace Test_Support::Posix
