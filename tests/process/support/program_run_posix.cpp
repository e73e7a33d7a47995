// Child processes for the tests of the real programs, on POSIX systems.
#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "program_run.h"

namespace Test_Support {

void Close_If_Open(int& Descriptor) {
  if (Descriptor >= 0) ::close(Descriptor);
  Descriptor = -1;
}

namespace {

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

// In the child, after fork: a seccomp filter that refuses the calls with EPERM, built in place
// (no allocation). Each call is a block: load the number; if it is not this call, skip the
// block; for a first argument, load its low word and skip the block unless it matches;
// refuse. Whatever no block refuses is allowed.
bool Refuse(const std::vector<Refused_System_Call>& Calls) {
  if (Calls.empty()) return true;
  constexpr std::size_t Most_Calls = 8;
  if (Calls.size() > Most_Calls) return false;
  std::array<sock_filter, Most_Calls * 5 + 1> Program{};
  std::size_t Length = 0;
  const auto Add = [&](unsigned short Code, unsigned Value, unsigned char If_True = 0,
                       unsigned char If_False = 0) {
    Program[Length++] = sock_filter{Code, If_True, If_False, Value};
  };
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  constexpr unsigned Low_Word = 0;
#else
  constexpr unsigned Low_Word = 4;
#endif
  for (const Refused_System_Call& Call : Calls) {
    const bool Any_Argument = Call.First_Argument < 0;
    Add(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr));
    Add(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(Call.Number), 0, Any_Argument ? 1 : 3);
    if (!Any_Argument) {
      Add(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args) + Low_Word);
      Add(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(Call.First_Argument), 0, 1);
    }
    Add(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EPERM);
  }
  Add(BPF_RET | BPF_K, SECCOMP_RET_ALLOW);
  const sock_fprog Filter{static_cast<unsigned short>(Length), Program.data()};
  return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &Filter) == 0;
}

// In the child, after fork: only async-signal-safe calls until exec.
[[noreturn]] void Exec(const Invocation& Call, std::vector<char*>& Arguments) {
  if (Call.Non_Blocking_Input) ::fcntl(0, F_SETFL, ::fcntl(0, F_GETFL) | O_NONBLOCK);
  if (Call.Non_Blocking_Output) ::fcntl(1, F_SETFL, ::fcntl(1, F_GETFL) | O_NONBLOCK);
  if (Call.File_Size_Limit >= 0) {
    const rlimit Limit{static_cast<rlim_t>(Call.File_Size_Limit),
                       static_cast<rlim_t>(Call.File_Size_Limit)};
    ::setrlimit(RLIMIT_FSIZE, &Limit);
  }
  if (Call.Open_Files_Limit >= 0) {
    const rlimit Limit{static_cast<rlim_t>(Call.Open_Files_Limit),
                       static_cast<rlim_t>(Call.Open_Files_Limit)};
    ::setrlimit(RLIMIT_NOFILE, &Limit);
  }
  sigset_t Blocked;
  sigemptyset(&Blocked);
  for (const int Signal : Call.Blocked_Signals) sigaddset(&Blocked, Signal);
  ::sigprocmask(SIG_BLOCK, &Blocked, nullptr);
  for (const auto& Name : Call.Unset_Environment) ::unsetenv(Name.c_str());
  for (const auto& [Name, Value] : Call.Environment) ::setenv(Name.c_str(), Value.c_str(), 1);
  if (!Refuse(Call.Refused_Calls)) std::_Exit(Refusals_Not_Set_Up);
  ::execvp(Arguments[0], Arguments.data());
  std::_Exit(127);
}

// The words of the emulator's command, which start a program built for another processor
// (none for a native build), kept for the life of the test program.
const std::vector<std::string>& Emulator_Words() {
  static const std::vector<std::string> Words = [] {
    std::vector<std::string> Split;
    std::string Word;
    for (const char* Character = Program_Emulator;; ++Character) {
      if (*Character == ' ' || *Character == '\0') {
        if (!Word.empty()) Split.push_back(Word);
        Word.clear();
        if (*Character == '\0') break;
      } else {
        Word.push_back(*Character);
      }
    }
    return Split;
  }();
  return Words;
}

// The command line that starts `Program`: through the emulator when there is one, unless the
// program is one of this machine's own.
std::vector<char*> Command_Line(const std::string& Program,
                                const std::vector<std::string>& Program_Arguments,
                                bool Host_Program = false) {
  std::vector<char*> Arguments;
  if (!Host_Program) {
    for (const auto& Word : Emulator_Words()) Arguments.push_back(const_cast<char*>(Word.c_str()));
  }
  Arguments.push_back(const_cast<char*>(Program.c_str()));
  for (const auto& Argument : Program_Arguments)
    Arguments.push_back(const_cast<char*>(Argument.c_str()));
  Arguments.push_back(nullptr);
  return Arguments;
}

// What qemu-user adds on standard error when the program it runs dies by a signal.
void Drop_Emulator_Signal_Line(std::string& Error) {
  if (!Under_Emulator) return;
  const std::size_t Start = Error.find("qemu: uncaught target signal ");
  if (Start == std::string::npos) return;
  const std::size_t End = Error.find('\n', Start);
  Error.erase(Start, End == std::string::npos ? std::string::npos : End + 1 - Start);
}

// Opened before the fork, close-on-exec, so that no descriptor but 0, 1 and 2 reaches the
// program and none can land on a standard stream that the child closed.
int Open_Before_Fork(const char* Path, int Flags) {
  const int Descriptor = ::open(Path, Flags | O_CLOEXEC);
  if (Descriptor < 0) Fail(Path);
  return Descriptor;
}

void Place(int Descriptor, int Target) {
  if (Descriptor < 0) {
    ::close(Target);
  } else {
    ::dup2(Descriptor, Target);
  }
}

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

// Whether the process sleeps, as it does waiting in a read or a write.
// The state letter of a process in /proc: S asleep, Z ended and not yet waited for.
char State_Of(Process_Handle Process) {
  char Status[512] = {};
  std::FILE* Status_File = std::fopen(("/proc/" + std::to_string(Process) + "/stat").c_str(), "r");
  if (Status_File == nullptr) return false;
  const std::size_t Length = std::fread(Status, 1, sizeof Status - 1, Status_File);
  (void)std::fclose(Status_File);
  // The state follows the command name, which ends with the last ")".
  const char* Name_End = std::strrchr(Status, ')');
  return Length > 0 && Name_End != nullptr && Name_End[1] == ' ' ? Name_End[2] : '\0';
}

bool Sleeps(Process_Handle Process) {
  return State_Of(Process) == 'S';
}

// Asks `Holds` every millisecond until it holds; false when it has not within `Timeout`.
template <typename Condition>
bool Holds_Within(std::chrono::milliseconds Timeout, Condition Holds) {
  const auto Deadline = std::chrono::steady_clock::now() + Timeout;
  while (std::chrono::steady_clock::now() < Deadline) {
    if (Holds()) return true;
    ::usleep(1000);
  }
  return false;
}

void Record_Status(int Status, Outcome& Into) {
  if (WIFEXITED(Status)) Into.Exit_Status = WEXITSTATUS(Status);
  if (WIFSIGNALED(Status)) Into.Signal = WTERMSIG(Status);
}

}  // namespace

Child::Child(const Invocation& Call) {
  int Input_Pipe[2] = {-1, -1}, Output_Pipe[2], Error_Pipe[2];
  std::string Input_File;
  if (Call.Input_As == Input_Kind::Pipe) Make_Pipe(Input_Pipe);
  if (Call.Input_As == Input_Kind::Regular_File) Input_File = Temporary_File_With(Call.Input);
  Make_Pipe(Output_Pipe);
  Make_Pipe(Error_Pipe);
  if (Call.Output_As == Output_Kind::Reader_Gone) Close_If_Open(Output_Pipe[0]);
  if (Call.Error_As == Output_Kind::Reader_Gone) Close_If_Open(Error_Pipe[0]);
  std::vector<char*> Arguments = Command_Line(Call.Program, Call.Arguments, Call.Host_Program);

  int Input_Descriptor = -1;
  if (Call.Input_As == Input_Kind::Regular_File) {
    Input_Descriptor = Open_Before_Fork(Input_File.c_str(), O_RDONLY);
    ::unlink(Input_File.c_str());
  }
  if (Call.Input_As == Input_Kind::Directory) Input_Descriptor = Open_Before_Fork("/", O_RDONLY);
  if (Call.Input_As == Input_Kind::Pipe) Input_Descriptor = Input_Pipe[0];
  if (Call.Input_As == Input_Kind::Descriptor) Input_Descriptor = Call.Input_Descriptor;
  const int Full_Device = Open_Before_Fork("/dev/full", O_WRONLY);
  if (Call.Output_As == Output_Kind::Regular_File) {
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
  if (Call.Input_As == Input_Kind::Regular_File || Call.Input_As == Input_Kind::Directory) {
    ::close(Input_Descriptor);
  }
  if (Input_Pipe[0] >= 0) ::close(Input_Pipe[0]);
  ::close(Output_Pipe[1]);
  ::close(Error_Pipe[1]);
  Input_ = Input_Pipe[1];
  Output_ = Output_Pipe[0];
  Error_ = Error_Pipe[0];
  if (Input_ >= 0) ::fcntl(Input_, F_SETFL, O_NONBLOCK);
}

Child::~Child() {
  Close_If_Open(Output_File_);
  if (!Output_File_Name_.empty()) ::unlink(Output_File_Name_.c_str());
  Close_If_Open(Input_);
  Close_If_Open(Output_);
  Close_If_Open(Error_);
  if (Process_ > 0) {
    ::kill(static_cast<pid_t>(Process_), SIGKILL);
    ::waitpid(static_cast<pid_t>(Process_), nullptr, 0);
  }
}

bool Child::Wait_For_Output(const std::string& Text, std::chrono::milliseconds Timeout) {
  const auto Deadline = std::chrono::steady_clock::now() + Timeout;
  while (!Collected_.Output.ends_with(Text)) {
    if (Output_ < 0) return false;
    const auto Left = std::chrono::duration_cast<std::chrono::milliseconds>(
        Deadline - std::chrono::steady_clock::now());
    if (Left.count() <= 0) return false;
    pollfd Watch{Output_, POLLIN, 0};
    if (::poll(&Watch, 1, static_cast<int>(Left.count())) > 0)
      Read_Some(Output_, Collected_.Output);
  }
  return true;
}

bool Child::Wait_Until_Blocked(std::chrono::milliseconds Timeout) {
  return Holds_Within(Timeout, [this] { return Sleeps(Process_); });
}

bool Child::Stays_Asleep(std::chrono::milliseconds Period) {
  return !Holds_Within(Period, [this] { return !Sleeps(Process_); });
}

bool Child::Wait_Until_Ended(std::chrono::milliseconds Timeout) {
  return Holds_Within(Timeout, [this] { return State_Of(Process_) == 'Z'; });
}

bool Child::Wait_Until_Blocked_Writing(std::chrono::milliseconds Timeout) {
  return Holds_Within(Timeout, [this] {
    int Waiting = 0;
    return ::ioctl(Output_, FIONREAD, &Waiting) == 0 && Waiting > 0 && Sleeps(Process_);
  });
}

void Child::Write_Input(const std::string& Text) {
  std::size_t Written = 0;
  while (Written < Text.size()) {
    pollfd Watch[2] = {{Input_, POLLOUT, 0}, {Output_, POLLIN, 0}};
    if (::poll(Watch, Output_ >= 0 ? 2 : 1, 10000) <= 0) throw std::runtime_error("input stalled");
    if (Watch[1].revents != 0) Read_Some(Output_, Collected_.Output);
    if (Watch[0].revents & (POLLERR | POLLHUP)) return;
    if (Watch[0].revents & POLLOUT) {
      const ssize_t Count = ::write(Input_, Text.data() + Written, Text.size() - Written);
      if (Count < 0 && errno == EPIPE) return;
      if (Count > 0) Written += static_cast<std::size_t>(Count);
    }
  }
}

Outcome Child::Finish() {
  Close_Input();
  while (Output_ >= 0 || Error_ >= 0) {
    pollfd Watch[2] = {{Output_, POLLIN, 0}, {Error_, POLLIN, 0}};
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
    while (Read_Some(Written, Collected_.Output)) {
    }
  }
  return Collected_;
}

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

long long Answers_File::Position() const {
  return static_cast<long long>(::lseek(Descriptor_, 0, SEEK_CUR));
}

Terminal_Session::Terminal_Session(const std::string& Program) {
  int Follower = -1;
  std::vector<char*> Arguments = Command_Line(Program, {});
  if (::openpty(&Terminal_, &Follower, nullptr, nullptr, nullptr) != 0) Fail("openpty");
  Process_ = ::fork();
  if (Process_ < 0) Fail("fork");
  if (Process_ == 0) {
    ::setsid();
    ::ioctl(Follower, TIOCSCTTY, 0);
    for (int Stream = 0; Stream < 3; ++Stream) ::dup2(Follower, Stream);
    ::close(Follower);
    ::close(Terminal_);
    ::execvp(Arguments[0], Arguments.data());
    std::_Exit(127);
  }
  ::close(Follower);
}

Terminal_Session::~Terminal_Session() {
  if (Terminal_ >= 0) ::close(Terminal_);
  if (Process_ > 0) {
    ::kill(static_cast<pid_t>(Process_), SIGKILL);
    ::waitpid(static_cast<pid_t>(Process_), nullptr, 0);
  }
}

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

bool Terminal_Session::Wait_For(const std::string& Text, std::chrono::milliseconds Timeout) {
  const auto Deadline = std::chrono::steady_clock::now() + Timeout;
  while (!Screen_.ends_with(Text)) {
    const auto Left = std::chrono::duration_cast<std::chrono::milliseconds>(
        Deadline - std::chrono::steady_clock::now());
    if (Closed_ || Left.count() <= 0) return false;
    Read_Available(Left);
  }
  return true;
}

void Terminal_Session::Type(const std::string& Text) {
  if (::write(Terminal_, Text.data(), Text.size()) != static_cast<ssize_t>(Text.size()))
    Fail("type");
}

Outcome Terminal_Session::Finish() {
  Outcome Result;
  int Status = 0;
  ::waitpid(static_cast<pid_t>(Process_), &Status, 0);
  Process_ = -1;
  Record_Status(Status, Result);
  while (!Closed_) Read_Available(std::chrono::milliseconds(2000));
  for (char Character : Screen_) {
    if (Character != '\r') Result.Output.push_back(Character);
  }
  return Result;
}

}  // namespace Test_Support
