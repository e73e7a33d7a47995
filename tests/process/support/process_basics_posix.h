// What the POSIX test support shares: failing a test step with errno's text, pipes,
// temporary files, descriptors opened before a fork, a child's status, and whether a child
// sleeps. POSIX only.
#pragma once

#include <chrono>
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

/// The state letter of a process in /proc: S asleep, Z ended and not yet waited for; '\0'
/// when there is no such process.
char State_Of(Process_Handle Process);

/// Whether the process sleeps, as it does waiting in a read or a write.
bool Sleeps(Process_Handle Process);

/// Tells, look by look, when a child waiting for output has stopped writing for good: it has
/// slept at every look for longer than a start-up can take (an emulator waits for its own
/// threads as it starts), so that what it wrote so far is all that comes until the test
/// writes to it.
class Quiet_Watch {
 public:
  explicit Quiet_Watch(Process_Handle Process) : Process_(Process) {}
  /// One look: true once the child has slept since the first of an unbroken run of looks
  /// long enough. New output breaks the run.
  bool Waits_For_Input(bool Output_Came);

 private:
  Process_Handle Process_;
  std::chrono::steady_clock::time_point Asleep_Since_{};
  bool Asleep_ = false;
};

}  // namespace Test_Support::Posix
