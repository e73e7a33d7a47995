// Runs a real program as a child process: standard input from a regular file, a pipe, a
// closed descriptor, a directory or a descriptor the test holds; standard output and error
// captured through pipes or a regular file, closed, or sent to /dev/full; or all three on a
// pseudo-terminal. The child can inherit what a careless parent leaves behind: blocked
// signals, non-blocking streams, a file-size limit. POSIX and Windows implement it each in a
// source of their own; what a platform lacks (a pseudo-terminal, /dev/full, signals and
// their mask, non-blocking pipes, size limits) is POSIX only.
//
// On Windows a line end leaves a program as carriage return and line feed: the outputs are
// handed back with each such pair as one line feed, and a line feed that left without its
// carriage return is a test failure of its own.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Test_Support {

#ifdef _WIN32
inline constexpr bool On_Windows = true;
#else
inline constexpr bool On_Windows = false;
#endif

/// The emulator that starts a program built for another processor (qemu-user with its
/// options), as the build names it in PROBES_PROGRAM_EMULATOR; empty for a native build.
#ifdef PROBES_PROGRAM_EMULATOR
inline constexpr const char* Program_Emulator = PROBES_PROGRAM_EMULATOR;
#else
inline constexpr const char* Program_Emulator = "";
#endif
inline constexpr bool Under_Emulator = Program_Emulator[0] != '\0';

/// Whether the emulator ended the program itself on a fault signal that the program queued
/// to itself with a kernel code: from qemu 8 on, qemu-user takes such a signal for a fault
/// of its own ("qemu-<arch>: QEMU internal SIGFPE {code=INTDIV, addr=(nil)}"). 32-bit ARM
/// reports an integer division by zero so.
inline bool Emulator_Took_The_Queued_Fault(const std::string& Error) {
  return Under_Emulator && Error.find(": QEMU internal SIG") != std::string::npos;
}

enum class Input_Kind { Regular_File, Pipe, Closed, Directory, Descriptor };

/// A system call that the kernel refuses the child with EPERM, from its exec on (a seccomp
/// filter): `Number` as <sys/syscall.h> numbers it, refused only when its first argument is
/// `First_Argument`, or always when that is negative. Linux only.
struct Refused_System_Call {
  long Number;
  long First_Argument = -1;
};
/// The exit status of a child whose refusals could not be set up (no seccomp here).
inline constexpr int Refusals_Not_Set_Up = 125;
/// Where standard output or error goes; `Reader_Gone` is a pipe whose reading end the test
/// closed before the program started.
enum class Output_Kind { Pipe, Reader_Gone, Closed, Full, Regular_File };

struct Invocation {
  explicit Invocation(std::string Program_Path, std::vector<std::string> Program_Arguments = {})
      : Program(std::move(Program_Path)), Arguments(std::move(Program_Arguments)) {}

  std::string Program;
  std::vector<std::string> Arguments;
  // A program of the machine that runs the tests (a shell), started without the emulator.
  bool Host_Program = false;
  std::string Input;
  Input_Kind Input_As = Input_Kind::Regular_File;
  Output_Kind Output_As = Output_Kind::Pipe;
  Output_Kind Error_As = Output_Kind::Pipe;
  int Input_Descriptor = -1;  // for Input_Kind::Descriptor; the test keeps it open
  std::map<std::string, std::string> Environment;  // set in the child, over the parent's
  std::vector<std::string> Unset_Environment;

  // What the parent leaves behind for the program.
  std::vector<int> Blocked_Signals;
  bool Non_Blocking_Input = false;
  bool Non_Blocking_Output = false;
  long long File_Size_Limit = -1;   // bytes; -1 for none
  long long Open_Files_Limit = -1;  // descriptors (ulimit -n); -1 for none; POSIX only
  std::vector<Refused_System_Call> Refused_Calls;  // Linux only
};

struct Outcome {
  std::string Output;
  std::string Error;
  int Exit_Status = -1;  // -1 when a signal ended the process
  int Signal = 0;
};

/// The process of a child: its process number on POSIX, its handle on Windows.
using Process_Handle = long long;

/// A failed wait for `Text`: why, and what the program wrote until then.
testing::AssertionResult Wait_Failed(const std::string& Why, const std::string& Text,
                                     const std::string& Written);

/// Closes a descriptor of the test's own, unless it is closed already (-1), and marks it
/// closed. Each platform's source implements it.
void Close_If_Open(int& Descriptor);

/// An invocation whose standard input is a pipe, for a test that answers step by step.
inline Invocation Through_Pipe(std::string Program) {
  Invocation Call(std::move(Program));
  Call.Input_As = Input_Kind::Pipe;
  return Call;
}

/// Runs the program to its end, writing all of `Input` and closing it, and returns what it
/// wrote and how it ended.
Outcome Run_To_End(const Invocation& Call);

/// A running child whose standard streams are pipes the test drives step by step.
class Child {
 public:
  explicit Child(const Invocation& Call);
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  /// Reads standard output until what was read so far ends with `Text`. Fails, saying why
  /// and what came, at the end of output (the program ended), once the program waits for
  /// input without having written it (POSIX), or on timeout. Everything read is kept in
  /// `Output()`.
  testing::AssertionResult Wait_For_Output(
      const std::string& Text, std::chrono::milliseconds Timeout = std::chrono::seconds(10));
  /// Waits until the child sleeps (as it does only in a read); false on timeout.
  bool Wait_Until_Blocked(std::chrono::milliseconds Timeout = std::chrono::seconds(10));
  /// Waits until the child has written to its output and sleeps: the pipe is full. A sleep
  /// alone can come before the program runs (an emulator waits for its own threads at
  /// start); false on timeout. POSIX only.
  bool Wait_Until_Blocked_Writing(std::chrono::milliseconds Timeout = std::chrono::seconds(10));
  /// Whether the child sleeps at every look for `Period` (one a millisecond): a wait that
  /// spins would be seen running. POSIX only.
  bool Stays_Asleep(std::chrono::milliseconds Period);
  /// Waits until the child has ended, reading nothing of its output meanwhile; false on
  /// timeout. POSIX only.
  bool Wait_Until_Ended(std::chrono::milliseconds Timeout = std::chrono::seconds(10));
  void Write_Input(const std::string& Text);
  void Close_Input();
  void Close_Output();
  Process_Handle Process() const { return Process_; }

  /// Closes the input, collects the rest of both outputs (or reads the output file back)
  /// and waits for the end.
  Outcome Finish();
  const std::string& Output() const { return Collected_.Output; }

 private:
  Process_Handle Process_ = -1;
  int Input_ = -1;
  int Output_ = -1;
  int Error_ = -1;
  int Output_File_ = -1;  // standard output as a regular file, read back at the end
  std::string Output_File_Name_;
  std::string Raw_Output_;  // as it left the program, before its text mode is undone
  Outcome Collected_;
};

/// A regular file (or a pipe that holds `Content`, its writing end closed) that the test holds
/// open, to be the standard input of several programs in turn (Input_Kind::Descriptor): they
/// share its position, as `{ a; b; } < file` (or `... | { a; b; }`) does.
class Answers_File {
 public:
  explicit Answers_File(const std::string& Content, Input_Kind As = Input_Kind::Regular_File);
  ~Answers_File();
  Answers_File(const Answers_File&) = delete;
  Answers_File& operator=(const Answers_File&) = delete;
  int Descriptor() const { return Descriptor_; }
  /// Where the next reader of the file starts: its shared position, in bytes.
  long long Position() const;

 private:
  int Descriptor_ = -1;
};

/// An invocation of `Program` whose standard input is `Answers`, shared with the programs run
/// on it before and after.
inline Invocation Reading(const Answers_File& Answers, std::string Program,
                          std::vector<std::string> Arguments = {}) {
  Invocation Call(std::move(Program), std::move(Arguments));
  Call.Input_As = Input_Kind::Descriptor;
  Call.Input_Descriptor = Answers.Descriptor();
  return Call;
}

/// A program on a pseudo-terminal with echo, as a person at a console sees it (POSIX).
class Terminal_Session {
 public:
  explicit Terminal_Session(const std::string& Program);
  ~Terminal_Session();
  Terminal_Session(const Terminal_Session&) = delete;
  Terminal_Session& operator=(const Terminal_Session&) = delete;

  /// Waits until the screen ends with `Text`. Fails, saying why and what the screen shows,
  /// once the program has ended or waits for typing without having shown it, or on timeout.
  testing::AssertionResult Wait_For(const std::string& Text,
                                    std::chrono::milliseconds Timeout = std::chrono::seconds(10));
  /// Types `Text` as if at the keyboard.
  void Type(const std::string& Text);
  /// Waits for the end; returns the screen with the terminal's "\r\n" shown as "\n".
  Outcome Finish();

 private:
  void Read_Available(std::chrono::milliseconds Timeout);
  Process_Handle Process_ = -1;
  int Terminal_ = -1;
  std::string Screen_;
  bool Closed_ = false;
};

}  // namespace Test_Support
