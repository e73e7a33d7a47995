// A program on a pseudo-terminal with echo, as a person at a console sees it. POSIX only.
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "emulator_command.h"
#include "process_basics_posix.h"
#include "program_run.h"

namespace Test_Support {

using Posix::Command_Line;
using Posix::Fail;
using Posix::Record_Status;

// The parent keeps only its own side of the pseudo-terminal. It closes its copy of the follower,
// because while that copy stayed open a read of Terminal_ could not report that the program's side
// had gone.
Terminal_Session::Terminal_Session(const std::string& Program) {
  int Follower = -1;
  // Built before the fork, so that the child has no strings to prepare between fork and exec.
  std::vector<char*> Arguments = Command_Line(Program, {});
  if (::openpty(&Terminal_, &Follower, nullptr, nullptr, nullptr) != 0) Fail("openpty");
  Process_ = ::fork();
  if (Process_ < 0) Fail("fork");
  // The child needs a session of its own first: only a session leader without a controlling
  // terminal can take one with TIOCSCTTY.
  if (Process_ == 0) {
    ::setsid();
    ::ioctl(Follower, TIOCSCTTY, 0);
    for (int Stream = 0; Stream < 3; ++Stream) ::dup2(Follower, Stream);
    ::close(Follower);
    ::close(Terminal_);
    ::execvp(Arguments[0], Arguments.data());
    // Reached only when the exec failed. _Exit runs none of the exit handlers and flushes none of
    // the stream buffers that the fork copied from the test.
    std::_Exit(127);
  }
  ::close(Follower);
}

// After Finish, Process_ is -1 and only the descriptor is left to close. A test that gave up
// earlier leaves a live program, which is killed and then reaped so that no zombie stays.
Terminal_Session::~Terminal_Session() {
  if (Terminal_ >= 0) ::close(Terminal_);
  if (Process_ > 0) {
    ::kill(static_cast<pid_t>(Process_), SIGKILL);
    ::waitpid(static_cast<pid_t>(Process_), nullptr, 0);
  }
}

// Takes at most one chunk of up to 4096 bytes. A timeout changes neither Screen_ nor Closed_, so
// callers call it in a loop.
void Terminal_Session::Read_Available(std::chrono::milliseconds Timeout) {
  pollfd Watch{Terminal_, POLLIN, 0};
  if (::poll(&Watch, 1, static_cast<int>(Timeout.count())) <= 0) return;
  char Buffer[4096];
  const ssize_t Count = ::read(Terminal_, Buffer, sizeof Buffer);
  if (Count > 0) {
    Screen_.append(Buffer, static_cast<std::size_t>(Count));
  } else if (!(Count < 0 && errno == EINTR)) {
    Closed_ = true;  // EIO: every holder of the terminal's other side has gone
  }
}

// Looks only at the end of the screen, and succeeds without reading when the text already stands
// there.
testing::AssertionResult Terminal_Session::Wait_For(const std::string& Text,
                                                    std::chrono::milliseconds Timeout) {
  const auto Deadline = std::chrono::steady_clock::now() + Timeout;
  Posix::Quiet_Watch Quiet(Process_);
  while (!Screen_.ends_with(Text)) {
    if (Closed_) return Wait_Failed("the terminal closed", Text, Screen_);
    const auto Left = std::chrono::duration_cast<std::chrono::milliseconds>(
        Deadline - std::chrono::steady_clock::now());
    if (Left.count() <= 0) return Wait_Failed("the time ran out", Text, Screen_);
    const std::size_t Shown = Screen_.size();
    // Short slices let the quiet watch be asked between reads, and the minimum keeps to the
    // deadline: with 4 ms left it polls for 4, not 10.
    Read_Available(std::min(Left, std::chrono::milliseconds(10)));
    // A terminal found closed here is left to the next turn, which first checks whether the last
    // bytes completed the text.
    if (Quiet.Waits_For_Input(Screen_.size() != Shown || Closed_) && !Closed_) {
      return Wait_Failed("the program waits for typing", Text, Screen_);
    }
  }
  return testing::AssertionSuccess();
}

void Terminal_Session::Type(const std::string& Text) {
  if (::write(Terminal_, Text.data(), Text.size()) != static_cast<ssize_t>(Text.size()))
    Fail("type");
}

Outcome Terminal_Session::Finish() {
  Outcome Result;
  int Status = 0;
  ::waitpid(static_cast<pid_t>(Process_), &Status, 0);
  // The process is reaped, so its number may be given to another; the destructor must not kill it.
  Process_ = -1;
  Record_Status(Status, Result);
  while (!Closed_) Read_Available(std::chrono::milliseconds(2000));
  // The terminal sends each line end as "\r\n". Without the "\r", a screen of "3\r\n\r\n" compares
  // as "3\n\n". Wait_For sees the screen with the "\r" still in it.
  for (char Character : Screen_) {
    if (Character != '\r') Result.Output.push_back(Character);
  }
  return Result;
}

}  // namespace Test_Support
