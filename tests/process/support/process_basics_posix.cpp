// What the POSIX test support shares. POSIX only.
#include "process_basics_posix.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace Test_Support {

void Close_If_Open(int& Descriptor) {
  // The -1 makes a second call harmless; the system may have given the old number to another file
  // by then.
  if (Descriptor >= 0) ::close(Descriptor);
  Descriptor = -1;
}

namespace Posix {

// Call it straight after the failed step, before another call can change errno.
void Fail(const char* What) {
  throw std::runtime_error(std::string(What) + ": " + std::strerror(errno));
}

void Make_Pipe(int (&Ends)[2]) {
  if (::pipe2(Ends, O_CLOEXEC) != 0) Fail("pipe");
}

std::string Temporary_File_With(const std::string& Content) {
  // mkstemp writes the final name over the X's, so this must be a writable array.
  char Name[] = "/tmp/probe_input_XXXXXX";
  const int Descriptor = ::mkstemp(Name);
  if (Descriptor < 0) Fail("mkstemp");
  std::size_t Written = 0;
  // A write may take only part: if 6 of 10 bytes go out, the next one starts at offset 6 with 4
  // left.
  while (Written < Content.size()) {
    const ssize_t Count = ::write(Descriptor, Content.data() + Written, Content.size() - Written);
    if (Count <= 0) Fail("write");
    Written += static_cast<std::size_t>(Count);
  }
  ::close(Descriptor);
  // The file stays on disk; only its name goes back to the caller.
  return Name;
}

int Open_Before_Fork(const char* Path, int Flags) {
  const int Descriptor = ::open(Path, Flags | O_CLOEXEC);
  if (Descriptor < 0) Fail(Path);
  return Descriptor;
}

void Record_Status(int Status, Outcome& Into) {
  // A status sets at most one of the two fields; the other keeps what Into held.
  if (WIFEXITED(Status)) Into.Exit_Status = WEXITSTATUS(Status);
  if (WIFSIGNALED(Status)) Into.Signal = WTERMSIG(Status);
}

char State_Of(Process_Handle Process) {
  // Zero-filled and read one byte short, so the text stays terminated for strrchr.
  char Status[512] = {};
  std::FILE* Status_File = std::fopen(("/proc/" + std::to_string(Process) + "/stat").c_str(), "r");
  if (Status_File == nullptr) return '\0';
  const std::size_t Length = std::fread(Status, 1, sizeof Status - 1, Status_File);
  (void)std::fclose(Status_File);
  // The state follows the command name, which ends with the last ")".
  const char* Name_End = std::strrchr(Status, ')');
  // For "42 (a) b) S 1" the last ")" leads to 'S', although the name holds one too.
  return Length > 0 && Name_End != nullptr && Name_End[1] == ' ' ? Name_End[2] : '\0';
}

bool Sleeps(Process_Handle Process) {
  return State_Of(Process) == 'S';
}

bool Quiet_Watch::Waits_For_Input(bool Output_Came) {
  // Longer than a start-up, under the emulator too; far shorter than a test's time limit.
  const std::chrono::milliseconds Longest_Start =
      Under_Emulator ? std::chrono::milliseconds(2000) : std::chrono::milliseconds(300);
  const auto Now = std::chrono::steady_clock::now();
  if (Output_Came || !Sleeps(Process_)) {
    Asleep_ = false;
    return false;
  }
  if (!Asleep_) {
    Asleep_ = true;
    Asleep_Since_ = Now;
  }
  // Natively, sleeping looks at 0, 300 and 301 ms give false, false and true.
  return Now - Asleep_Since_ > Longest_Start;
}

}  // namespace Posix
}  // namespace Test_Support
