// What the POSIX test support shares. POSIX only.
#include "process_basics_posix.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace Test_Support {

void Close_If_Open(int& Descriptor) {
  if (Descriptor >= 0) ::close(Descriptor);
  Descriptor = -1;
}

namespace Posix {

void Fail(const char* What) {
  throw std::runtime_error(std::string(What) + ": " + std::strerror(errno));
}

void Make_Pipe(int (&Ends)[2]) {
  if (::pipe2(Ends, O_CLOEXEC) != 0) Fail("pipe");
}

std::string Temporary_File_With(const std::string& Content) {
  char Name[] = "/tmp/probe_input_XXXXXX";
  const int Descriptor = ::mkstemp(Name);
  if (Descriptor < 0) Fail("mkstemp");
  std::size_t Written = 0;
  while (Written < Content.size()) {
    const ssize_t Count = ::write(Descriptor, Content.data() + Written, Content.size() - Written);
    if (Count <= 0) Fail("write");
    Written += static_cast<std::size_t>(Count);
  }
  ::close(Descriptor);
  return Name;
}

int Open_Before_Fork(const char* Path, int Flags) {
  const int Descriptor = ::open(Path, Flags | O_CLOEXEC);
  if (Descriptor < 0) Fail(Path);
  return Descriptor;
}

void Record_Status(int Status, Outcome& Into) {
  if (WIFEXITED(Status)) Into.Exit_Status = WEXITSTATUS(Status);
  if (WIFSIGNALED(Status)) Into.Signal = WTERMSIG(Status);
}

}  // namespace Posix
}  // namespace Test_Support
