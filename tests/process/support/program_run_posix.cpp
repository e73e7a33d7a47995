// Child processes for the tests of the real programs, on POSIX systems: their standard
// streams, what a careless parent leaves them, their end; and the shared answers file.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "emulator_command.h"
#include "process_basics_posix.h"
#include "program_run.h"
#include "seccomp_refusal.h"

namespace Test_Support {

using Posix::Command_Line;
using Posix::Drop_Emulator_Signal_Line;
using Posix::Fail;
using Posix::Make_Pipe;
using Posix::Open_Before_Fork;
using Posix::Record_Status;
using Posix::Sleeps;
using Posix::State_Of;
using Posix::Temporary_File_With;

namespace {

// In the child, after fork: only async-signal-safe calls until exec.
[[noreturn]] void Exec(const Invocation& Call, std::vector<char*>& Arguments) {
  // O_NONBLOCK belongs to the open file description, not to the descriptor. For
  // Input_Kind::Descriptor it therefore also reaches the caller's own descriptor.
  if (Call.Non_Blocking_Input) ::fcntl(0, F_SETFL, ::fcntl(0, F_GETFL) | O_NONBLOCK);
  if (Call.Non_Blocking_Output) ::fcntl(1, F_SETFL, ::fcntl(1, F_GETFL) | O_NONBLOCK);
  // A negative limit means no change, while zero is a real limit. Soft and hard limit are set
  // alike, so an unprivileged program cannot raise its own again.
  if (Call.File_Size_Limit >= 0) {
    const rlimit Limit{static_cast<rlim_t>(Call.File_Size_Limit),
                       static_cast<rlim_t>(Call.File_Size_Limit)};
    ::setrlimit(RLIMIT_FSIZE, &Limit);
  }
  // The limit counts for descriptors opened from now on; 0, 1 and 2 are already in place and stay
  // open even under a limit of zero.
  if (Call.Open_Files_Limit >= 0) {
    const rlimit Limit{static_cast<rlim_t>(Call.Open_Files_Limit),
                       static_cast<rlim_t>(Call.Open_Files_Limit)};
    ::setrlimit(RLIMIT_NOFILE, &Limit);
  }
  // The signal mask survives exec, so the program starts with these signals blocked, on top of
  // those the parent had blocked.
  sigset_t Blocked;
  sigemptyset(&Blocked);
  for (const int Signal : Call.Blocked_Signals) sigaddset(&Blocked, Signal);
  ::sigprocmask(SIG_BLOCK, &Blocked, nullptr);
  // Removal comes before setting, so a name given in both lists ends up set.
  for (const auto& Name : Call.Unset_Environment) ::unsetenv(Name.c_str());
  for (const auto& [Name, Value] : Call.Environment) ::setenv(Name.c_str(), Value.c_str(), 1);
  // This comes after the other preparations, so that a refused call cannot make them fail. If the
  // refusals cannot be set up, the child ends with a status of its own instead of running the
  // program without them.
  if (!Posix::Refuse_System_Calls(Call.Refused_Calls)) std::_Exit(Refusals_Not_Set_Up);
  ::execvp(Arguments[0], Arguments.data());
  // Reached only when execvp fails; 127 is the status that shells use for a command not found.
  // _Exit leaves out the exit handlers and stream buffers copied from the parent.
  std::_Exit(127);
}

// The copy made by dup2 does not carry the close-on-exec flag, so it stays open in the program. A
// negative Descriptor closes the target instead, which is how the Closed kinds come about.
void Place(int Descriptor, int Target) {
  if (Descriptor < 0) {
    ::close(Target);
  } else {
    ::dup2(Descriptor, Target);
  }
}

// Reader_Gone gets the same end as Pipe; the difference is made by the parent, which closes the
// reading end before the fork. When both streams ask for Regular_File they share one open file and
// one offset, so neither overwrites the other.
int Output_Descriptor(Output_Kind Kind, int Pipe_Write_End, int Full_Device, int File) {
  switch (Kind) {
    case Output_Kind::Pipe:
    case Output_Kind::Reader_Gone:
      return Pipe_Write_End;
    case Output_Kind::Regular_File:
      return File;
    case Output_Kind::Full:
      return Full_Device;
    case Output_Kind::Closed:
      break;
  }
  return -1;
}

// True means that reading may go on, also after an interrupted call that added nothing. End of
// file and any other error close the descriptor and set it to -1, the value that poll passes over
// and the loops of the callers end on.
bool Read_Some(int& Descriptor, std::string& Into) {
  char Buffer[65536];
  const ssize_t Count = ::read(Descriptor, Buffer, sizeof Buffer);
  if (Count > 0) {
    Into.append(Buffer, static_cast<std::size_t>(Count));
    return true;
  }
  if (Count < 0 && errno == EINTR) return true;
  ::close(Descriptor);
  Descriptor = -1;
  return false;
}

// Asks `Holds` every millisecond until it holds; false when it has not within `Timeout`.
template <typename Condition>
bool Holds_Within(std::chrono::milliseconds Timeout, Condition Holds) {
  const auto Deadline = std::chrono::steady_clock::now() + Timeout;
  // The clock is looked at first, so a Timeout of zero gives false without asking `Holds` at all.
  while (std::chrono::steady_clock::now() < Deadline) {
    if (Holds()) return true;
    ::usleep(1000);
  }
  return false;
}

}  // namespace

Child::Child(const Invocation& Call) {
  // Only the input pipe is optional. Its -1 values tell the code after the fork that there is
  // nothing to close and leave Input_ at -1.
  int Input_Pipe[2] = {-1, -1}, Output_Pipe[2], Error_Pipe[2];
  std::string Input_File;
  if (Call.Input_As == Input_Kind::Pipe) Make_Pipe(Input_Pipe);
  if (Call.Input_As == Input_Kind::Regular_File) Input_File = Temporary_File_With(Call.Input);
  Make_Pipe(Output_Pipe);
  Make_Pipe(Error_Pipe);
  // The reading end must go before the fork, so that the program's first write already finds no
  // reader.
  if (Call.Output_As == Output_Kind::Reader_Gone) Close_If_Open(Output_Pipe[0]);
  if (Call.Error_As == Output_Kind::Reader_Gone) Close_If_Open(Error_Pipe[0]);
  std::vector<char*> Arguments = Command_Line(Call.Program, Call.Arguments, Call.Host_Program);

  int Input_Descriptor = -1;
  // The name is removed as soon as the file is open. The descriptor keeps the content readable, so
  // no file is left behind if the test ends early.
  if (Call.Input_As == Input_Kind::Regular_File) {
    Input_Descriptor = Open_Before_Fork(Input_File.c_str(), O_RDONLY);
    ::unlink(Input_File.c_str());
  }
  if (Call.Input_As == Input_Kind::Directory) Input_Descriptor = Open_Before_Fork("/", O_RDONLY);
  if (Call.Input_As == Input_Kind::Pipe) Input_Descriptor = Input_Pipe[0];
  if (Call.Input_As == Input_Kind::Descriptor) Input_Descriptor = Call.Input_Descriptor;
  // Each write to this device fails with ENOSPC, as on a disk without room.
  const int Full_Device = Open_Before_Fork("/dev/full", O_WRONLY);
  if (Call.Output_As == Output_Kind::Regular_File) {
    // The name is kept because Finish reads the file through a second, read-only descriptor; the
    // destructor removes it.
    Output_File_Name_ = Temporary_File_With("");
    Output_File_ = Open_Before_Fork(Output_File_Name_.c_str(), O_WRONLY | O_TRUNC);
  }

  Process_ = ::fork();
  if (Process_ < 0) Fail("fork");
  if (Process_ == 0) {
    Place(Input_Descriptor, 0);
    Place(Output_Descriptor(Call.Output_As, Output_Pipe[1], Full_Device, Output_File_), 1);
    Place(Output_Descriptor(Call.Error_As, Error_Pipe[1], Full_Device, Output_File_), 2);
    Exec(Call, Arguments);
  }

  ::close(Full_Device);
  // A descriptor handed in through Input_Kind::Descriptor is left out here: it still belongs to
  // the caller.
  if (Call.Input_As == Input_Kind::Regular_File || Call.Input_As == Input_Kind::Directory) {
    ::close(Input_Descriptor);
  }
  // The parent gives up its copies of the child's ends. With a writing end still open here, the
  // output would never reach end of file and Finish would run into its time limit.
  if (Input_Pipe[0] >= 0) ::close(Input_Pipe[0]);
  ::close(Output_Pipe[1]);
  ::close(Error_Pipe[1]);
  Input_ = Input_Pipe[1];
  Output_ = Output_Pipe[0];
  Error_ = Error_Pipe[0];
  // Without this, one large write could block while the program itself blocks on a full output
  // pipe. Write_Input relies on short writes to get back to its poll.
  if (Input_ >= 0) ::fcntl(Input_, F_SETFL, O_NONBLOCK);
}

Child::~Child() {
  Close_If_Open(Output_File_);
  if (!Output_File_Name_.empty()) ::unlink(Output_File_Name_.c_str());
  Close_If_Open(Input_);
  Close_If_Open(Output_);
  Close_If_Open(Error_);
  // Finish sets Process_ to -1 after its own wait, so a number that the system may have given to
  // another process is not signalled. The wait here removes the zombie.
  if (Process_ > 0) {
    ::kill(static_cast<pid_t>(Process_), SIGKILL);
    ::waitpid(static_cast<pid_t>(Process_), nullptr, 0);
  }
}

// The match is against the end of all output collected so far, so text that an earlier call has
// read can satisfy this one at once. Standard error is not read here.
testing::AssertionResult Child::Wait_For_Output(const std::string& Text,
                                                std::chrono::milliseconds Timeout) {
  const auto Deadline = std::chrono::steady_clock::now() + Timeout;
  Posix::Quiet_Watch Quiet(Process_);
  while (!Collected_.Output.ends_with(Text)) {
    if (Output_ < 0) return Wait_Failed("the program's output ended", Text, Collected_.Output);
    const auto Left = std::chrono::duration_cast<std::chrono::milliseconds>(
        Deadline - std::chrono::steady_clock::now());
    if (Left.count() <= 0) return Wait_Failed("the time ran out", Text, Collected_.Output);
    // A look at the child every 10 ms: one that sleeps with its output short of the text
    // waits for input, and writes nothing more until it gets some.
    pollfd Watch{Output_, POLLIN, 0};
    // With 500 ms left the poll lasts 10 ms; with 4 ms left it lasts 4, so the deadline is not
    // overrun by a full slice.
    const auto Slice = std::min(Left, std::chrono::milliseconds(10));
    const bool Came = ::poll(&Watch, 1, static_cast<int>(Slice.count())) > 0;
    if (Came) Read_Some(Output_, Collected_.Output);
    if (Quiet.Waits_For_Input(Came)) {
      return Wait_Failed("the program waits for input", Text, Collected_.Output);
    }
  }
  return testing::AssertionSuccess();
}

bool Child::Wait_Until_Blocked(std::chrono::milliseconds Timeout) {
  return Holds_Within(Timeout, [this] { return Sleeps(Process_); });
}

// Looks for the first moment awake and turns the answer round: false comes at once, true only
// after the whole Period. A wake-up shorter than the millisecond between two looks can go unseen.
bool Child::Stays_Asleep(std::chrono::milliseconds Period) {
  return !Holds_Within(Period, [this] { return !Sleeps(Process_); });
}

// 'Z' is a process that has ended but has not been waited for, so this has to be called before
// Finish, which collects it.
bool Child::Wait_Until_Ended(std::chrono::milliseconds Timeout) {
  return Holds_Within(Timeout, [this] { return State_Of(Process_) == 'Z'; });
}

bool Child::Wait_Until_Blocked_Writing(std::chrono::milliseconds Timeout) {
  // FIONREAD counts the bytes that lie unread in the pipe. Nothing may drain Output_ meanwhile, or
  // the program would wake and go on writing.
  return Holds_Within(Timeout, [this] {
    int Waiting = 0;
    return ::ioctl(Output_, FIONREAD, &Waiting) == 0 && Waiting > 0 && Sleeps(Process_);
  });
}

void Child::Write_Input(const std::string& Text) {
  std::size_t Written = 0;
  while (Written < Text.size()) {
    // Output is drained while input is written, since a program stuck on a full output pipe would
    // stop reading. Once Output_ is closed only the first entry is polled, and the second keeps
    // its zero revents.
    pollfd Watch[2] = {{Input_, POLLOUT, 0}, {Output_, POLLIN, 0}};
    if (::poll(Watch, Output_ >= 0 ? 2 : 1, 10000) <= 0) throw std::runtime_error("input stalled");
    if (Watch[1].revents != 0) Read_Some(Output_, Collected_.Output);
    // The program has closed its input. The rest of the text is dropped without an error, as a
    // program may rightly stop reading early.
    if (Watch[0].revents & (POLLERR | POLLHUP)) return;
    if (Watch[0].revents & POLLOUT) {
      const ssize_t Count = ::write(Input_, Text.data() + Written, Text.size() - Written);
      // EPIPE arrives as an error only while SIGPIPE is ignored, as Run_To_End arranges. Other
      // failures, such as a full pipe, lead back to the poll.
      if (Count < 0 && errno == EPIPE) return;
      if (Count > 0) Written += static_cast<std::size_t>(Count);
    }
  }
}

Outcome Child::Finish() {
  Close_Input();
  while (Output_ >= 0 || Error_ >= 0) {
    pollfd Watch[2] = {{Output_, POLLIN, 0}, {Error_, POLLIN, 0}};
    // The 30 seconds run anew for each poll, so they limit silence and not the whole run. A stream
    // already at -1 is passed over.
    if (::poll(Watch, 2, 30000) <= 0) throw std::runtime_error("program did not finish");
    if (Watch[0].revents != 0) Read_Some(Output_, Collected_.Output);
    if (Watch[1].revents != 0) Read_Some(Error_, Collected_.Error);
  }
  int Status = 0;
  ::waitpid(static_cast<pid_t>(Process_), &Status, 0);
  Process_ = -1;
  Record_Status(Status, Collected_);
  Drop_Emulator_Signal_Line(Collected_.Error);
  if (Output_File_ >= 0) {
    Close_If_Open(Output_File_);
    int Written = Open_Before_Fork(Output_File_Name_.c_str(), O_RDONLY);
    // Read_Some closes the descriptor at end of file, so no close follows.
    while (Read_Some(Written, Collected_.Output)) {
    }
  }
  return Collected_;
}

// The ignored signal stays ignored after the return and is inherited through fork and exec. The
// program thus starts with it ignored too, and a write without a reader gives it EPIPE.
Outcome Run_To_End(const Invocation& Call) {
  // Ignored here, so that a program that stops reading cannot end the test.
  (void)::signal(SIGPIPE, SIG_IGN);
  Child Running(Call);
  if (Call.Input_As == Input_Kind::Pipe) Running.Write_Input(Call.Input);
  return Running.Finish();
}

Answers_File::Answers_File(const std::string& Content, Input_Kind As) {
  if (As == Input_Kind::Pipe) {
    int Ends[2];
    if (::pipe2(Ends, O_CLOEXEC) != 0) Fail("pipe");
    // Linux pipes hold 64 KiB: the write does not wait for a reader.
    if (Content.size() > 65536) Fail("answers too long for a pipe");
    if (::write(Ends[1], Content.data(), Content.size()) != static_cast<ssize_t>(Content.size())) {
      Fail("write");
    }
    ::close(Ends[1]);
    // With the writing end closed, a reader meets end of file right after the content.
    Descriptor_ = Ends[0];
    return;
  }
  const std::string Name = Temporary_File_With(Content);
  Descriptor_ = Open_Before_Fork(Name.c_str(), O_RDONLY);
  ::unlink(Name.c_str());
}

Answers_File::~Answers_File() {
  Close_If_Open(Descriptor_);
}

// The offset is shared with a program that got this descriptor as its input, so it shows how far
// that program has read. A pipe has no offset and gives -1.
long long Answers_File::Position() const {
  return static_cast<long long>(::lseek(Descriptor_, 0, SEEK_CUR));
}

}  // namespace Test_Support
