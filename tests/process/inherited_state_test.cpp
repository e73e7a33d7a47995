// Both programs under what a shell, an IDE or a crashed earlier program can leave behind on
// a POSIX system: blocked fault signals, non-blocking streams, a file-size limit, a full
// device. POSIX only.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/debugger_fault.h"
#include "support/program_cases.h"
#include "support/program_run.h"
#include "support/report_patterns.h"

namespace {

using namespace Test_Support;

const std::vector<int> Fault_Signals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP};

// The dialogue of `Passes` passes.
std::string Dialogue(const Program_Case& Each, int Passes) {
  std::string Output;
  for (int Pass = 0; Pass < Passes; ++Pass) Output += Each.Prompt + Each.Pass_Output;
  return Output + Each.Prompt + "\n";
}

std::string Answers(const Program_Case& Each, int Passes) {
  std::string Input;
  for (int Pass = 0; Pass < Passes; ++Pass) Input += Each.Pass_Input;
  return Input + Each.Ending_Answer;
}

TEST(Inherited_State, Blocked_Fault_Signals_Still_Reach_The_Handler) {
  const std::pair<std::string, std::string> Cases[] = {
      {"null-dereference", "\nraised PROGRAM_ERROR : EXCEPTION_ACCESS_VIOLATION\n"},
      {"divide-by-zero", Division_By_Zero_Report},
  };
  for (const auto& [Scenario, Report] : Cases) {
    SCOPED_TRACE(Scenario);
    Invocation Call(CONSOLE_TEST_PROGRAM, {Scenario});
    Call.Blocked_Signals = Fault_Signals;
    const Outcome Result = Run_To_End(Call);
    if (Emulator_Took_The_Queued_Fault(Result.Error)) continue;
    EXPECT_EQ(Result.Signal, 0);
    EXPECT_EQ(Result.Output, "open line\n");
    EXPECT_EQ(Result.Error, Report);
    EXPECT_EQ(Result.Exit_Status, Report.empty() ? 0 : 1);
  }
}

// A fault with the kernel's own codes, delivered by a debugger to a program that waits at
// its prompt with every fault signal blocked by its parent.
TEST(Inherited_State, A_Fault_Reaches_Either_Program_Despite_A_Blocked_Mask) {
  for (const Program_Case& Each : Both_Programs) {
    SCOPED_TRACE(Each.Program);
    Invocation Call = Through_Pipe(Each.Program);
    Call.Blocked_Signals = Fault_Signals;
    Child Program(Call);
    ASSERT_TRUE(Program.Wait_For_Output(Each.Prompt));
    ASSERT_TRUE(Program.Wait_Until_Blocked());
    if (Under_Emulator) GTEST_SKIP() << No_Debugger_Under_Emulator;
    if (!Deliver_Fault_As_Debugger(Program, SIGFPE, FPE_INTDIV)) {
      GTEST_SKIP() << "ptrace is not allowed here: " << std::strerror(errno);
    }
    const Outcome Result = Program.Finish();
    EXPECT_EQ(Result.Output, Each.Prompt + "\n");
    EXPECT_EQ(Result.Error, "\nraised CONSTRAINT_ERROR : EXCEPTION_INT_DIVIDE_BY_ZERO\n");
    EXPECT_EQ(Result.Exit_Status, 1);
  }
}

TEST(Inherited_State, A_Non_Blocking_Input_Waits_For_Each_Answer) {
  for (const Program_Case& Each : Both_Programs) {
    SCOPED_TRACE(Each.Program);
    Invocation Call = Through_Pipe(Each.Program);
    Call.Non_Blocking_Input = true;
    Child Program(Call);
    ASSERT_TRUE(Program.Wait_For_Output(Each.Prompt));
    ASSERT_TRUE(Program.Wait_Until_Blocked()) << "the program sleeps until input comes";
    Program.Write_Input(Each.Pass_Input);
    ASSERT_TRUE(Program.Wait_For_Output(Each.Pass_Output + Each.Prompt));
    ASSERT_TRUE(Program.Wait_Until_Blocked());
    Program.Write_Input(Each.Ending_Answer);
    const Outcome Result = Program.Finish();
    EXPECT_EQ(Result.Output, Dialogue(Each, 1));
    EXPECT_EQ(Result.Error, "");
    EXPECT_EQ(Result.Exit_Status, 0);
  }
}

TEST(Inherited_State, A_Non_Blocking_Output_Waits_For_A_Slow_Reader) {
  for (const Program_Case& Each : Both_Programs) {
    SCOPED_TRACE(Each.Program);
    const int Passes = 5000;  // far more than a pipe holds
    Invocation Call(Each.Program);
    Call.Input = Answers(Each, Passes);
    Call.Non_Blocking_Output = true;
    Child Program(Call);
    // Nothing is read until the pipe is full and the program has gone to sleep on it; it
    // sleeps until the pipe has room, and does not spin on it.
    ASSERT_TRUE(Program.Wait_Until_Blocked_Writing());
    EXPECT_TRUE(Program.Stays_Asleep(std::chrono::milliseconds(200)));
    const Outcome Result = Program.Finish();
    EXPECT_EQ(Result.Error, "");
    EXPECT_EQ(Result.Exit_Status, 0);
    EXPECT_TRUE(Result.Output == Dialogue(Each, Passes)) << Result.Output.size() << " bytes";
  }
}

// A text that the pipe takes piece by piece, while signals interrupt the waits between.
TEST(Inherited_State, A_Long_Text_Reaches_A_Non_Blocking_Output_Whole_Through_Interruptions) {
  Invocation Call(CONSOLE_TEST_PROGRAM, {"long-text"});
  Call.Non_Blocking_Output = true;
  Child Program(Call);
  for (int Interruption = 0; Interruption < 3; ++Interruption) {
    ASSERT_TRUE(Program.Wait_Until_Blocked_Writing());
    ASSERT_EQ(::kill(static_cast<pid_t>(Program.Process()), SIGUSR1), 0);
  }
  ASSERT_TRUE(Program.Wait_Until_Blocked());
  const Outcome Result = Program.Finish();
  std::string Expected = "open line";
  for (int Number = 0; Expected.size() - 9 < std::size_t{300} * 1024; ++Number) {
    Expected += std::to_string(Number) + ' ';
  }
  EXPECT_EQ(Result.Error, "");
  EXPECT_EQ(Result.Exit_Status, 0);
  EXPECT_TRUE(Result.Output == Expected + "\n") << Result.Output.size() << " bytes";
}

// Whether a program could not start because its loader could open no library: a build whose
// programs load shared libraries (the sanitizers' runtime) cannot run under a limit of no
// open descriptors.
bool Loads_Shared_Libraries(const Outcome& Result) {
  return Result.Exit_Status == 127 &&
         Result.Error.find("error while loading shared libraries") != std::string::npos;
}
constexpr const char* Libraries_Under_No_Descriptors =
    "the programs load shared libraries, which a limit of no open descriptors forbids";

// A wait for a non-blocking output that fails itself (under a limit of no open descriptors,
// none may be watched) is a failed write: the run ends with its report, not as if the rest
// of the text had been written.
TEST(Inherited_State, A_Failed_Wait_For_A_Non_Blocking_Output_Is_A_Failed_Write) {
  if (Under_Emulator) GTEST_SKIP() << "qemu-user opens files itself, which the limit forbids";
  Invocation Call(CONSOLE_TEST_PROGRAM, {"long-text"});
  Call.Non_Blocking_Output = true;
  Call.Open_Files_Limit = 0;
  Child Program(Call);
  // Nothing is read before the end, so that the pipe stays full.
  ASSERT_TRUE(Program.Wait_Until_Ended());
  const Outcome Result = Program.Finish();
  if (Loads_Shared_Libraries(Result)) GTEST_SKIP() << Libraries_Under_No_Descriptors;
  // The closing line end fails the same way, and the failure of finalization is reported.
  Expect_Report(Result, Report("PROGRAM_ERROR", Output_Place));
  EXPECT_LT(Result.Output.size(), std::size_t{300} * 1024);
}

// The same for a non-blocking input that has nothing yet: a failed read, not an end of input.
TEST(Inherited_State, A_Failed_Wait_For_A_Non_Blocking_Input_Is_A_Failed_Read) {
  if (Under_Emulator) GTEST_SKIP() << "qemu-user opens files itself, which the limit forbids";
  Invocation Call = Through_Pipe(SHIFT_PROBE);
  Call.Non_Blocking_Input = true;
  Call.Open_Files_Limit = 0;
  Child Program(Call);
  ASSERT_TRUE(Program.Wait_Until_Ended());
  const Outcome Result = Program.Finish();
  if (Loads_Shared_Libraries(Result)) GTEST_SKIP() << Libraries_Under_No_Descriptors;
  EXPECT_EQ(Result.Output, Positive_Prompt + "\n");
  Expect_Report(Result, Device_Error);
}

// Only the fault signals are unblocked: what else the parent blocked stays blocked.
TEST(Inherited_State, Other_Blocked_Signals_Stay_Blocked) {
  Invocation Call = Through_Pipe(DISPATCH_PROBE);
  Call.Blocked_Signals = {SIGSEGV, SIGTERM};
  Child Program(Call);
  ASSERT_TRUE(Program.Wait_For_Output(First_Prompt));
  ASSERT_EQ(::kill(static_cast<pid_t>(Program.Process()), SIGTERM), 0);
  Program.Write_Input("9\n");
  const Outcome Result = Program.Finish();
  EXPECT_EQ(Result.Signal, 0);
  EXPECT_EQ(Result.Output, First_Prompt + "\n");
  EXPECT_EQ(Result.Exit_Status, 0);
}

// `Passes` passes of the dialogue with standard output a regular file limited to `Limit`
// bytes: the run ends with a report that matches `Pattern`, and the file holds what fitted.
void Expect_Run_Under_Size_Limit(const Program_Case& Each, int Passes, std::size_t Limit,
                                 const std::string& Pattern) {
  Invocation Call(Each.Program);
  Call.Input = Answers(Each, Passes);
  Call.Output_As = Output_Kind::Regular_File;
  Call.File_Size_Limit = static_cast<long long>(Limit);
  const Outcome Result = Run_To_End(Call);
  EXPECT_EQ(Result.Signal, 0);
  Expect_Report(Result, Pattern);
  EXPECT_EQ(Result.Output, Dialogue(Each, Passes).substr(0, Limit));
}

TEST(Inherited_State, A_File_Size_Limit_Is_A_Failed_Write) {
  for (const Program_Case& Each : Both_Programs) {
    SCOPED_TRACE(Each.Program);
    const std::string Full = Dialogue(Each, 50);
    struct Case {
      std::size_t Limit;
      std::string Report_Pattern;
    };
    const Case Cases[] = {
        {1000, Device_Error},
        // The prompt fits, the closing line end does not.
        {Full.size() - 1, Report("PROGRAM_ERROR", Output_Place)},
    };
    for (const Case& Limited : Cases) {
      SCOPED_TRACE("limit " + std::to_string(Limited.Limit));
      Expect_Run_Under_Size_Limit(Each, 50, Limited.Limit, Limited.Report_Pattern);
    }
  }
}

// A write that the file-size limit refuses, at each kind of place: the line that the failing
// write belongs to decides the report. Nothing of it written: DEVICE_ERROR, mid-dialogue too.
// Its line open (a prompt's, or one that the failing write itself began): the closing line end
// fails too, and PROGRAM_ERROR takes the place of DEVICE_ERROR. A failed write leaves the
// column as it was, so a line that the failing write began in part is not ended, and the
// second line feed of a double line end fails with the line counted open.
TEST(Inherited_State, A_Failed_Write_Is_Reported_By_What_Its_Line_Holds) {
  const std::string Program_Error = Report("PROGRAM_ERROR", Output_Place);
  for (const Program_Case& Each : Both_Programs) {
    SCOPED_TRACE(Each.Program);
    const std::string Full = Dialogue(Each, 2);
    const std::string Second_Prompt_Of_Pass =
        Each.Program == std::string(SHIFT_PROBE) ? Logical_Prompt : Second_Prompt;
    struct Case {
      const char* Where;
      std::size_t Limit;
      std::string Report_Pattern;
    };
    std::vector<Case> Cases = {
        {"the line end after the first answer", Each.Prompt.size(), Program_Error},
        {"the first write of the next line", Each.Prompt.size() + 1, Device_Error},
        {"one byte into the next line", Each.Prompt.size() + 2, Device_Error},
        {"the write after the second prompt",
         Full.find(Second_Prompt_Of_Pass) + Second_Prompt_Of_Pass.size(), Program_Error},
    };
    if (Each.Program == std::string(SHIFT_PROBE)) {
      Cases.push_back(
          {"the second line feed of a double line end", Full.find("\n\n") + 1, Program_Error});
    }
    for (const Case& Limited : Cases) {
      SCOPED_TRACE(Limited.Where);
      Expect_Run_Under_Size_Limit(Each, 2, Limited.Limit, Limited.Report_Pattern);
    }
  }
}

// Scripts run side by side (make -j, two pipelines) share one standard error: failing
// programs started at once must never mix their report lines.
TEST(Inherited_State, Programs_Sharing_Standard_Error_Keep_Their_Reports_Whole) {
  constexpr int Rounds = 25;
  constexpr int At_Once = 8;
  std::string Script = "for round in $(seq " + std::to_string(Rounds) + "); do for program in";
  for (int Index = 0; Index < At_Once; ++Index) {
    Script += std::string(" ") + (Index % 2 == 0 ? SHIFT_PROBE : DISPATCH_PROBE);
  }
  Script += "; do printf 'x\\n' | " + std::string(Program_Emulator) +
            " \"$program\" >/dev/null & done; wait; done";
  Invocation Call("/bin/sh", {"-c", Script});
  Call.Host_Program = true;
  const Outcome Result = Run_To_End(Call);
  EXPECT_EQ(Result.Exit_Status, 0);

  std::istringstream Lines(Result.Error);
  int Reports = 0;
  for (std::string Line; std::getline(Lines, Line);) {
    if (Line.empty()) continue;
    EXPECT_TRUE(Line == Shift_Data_Error_Line || Line == Dispatch_Data_Error_Line)
        << "a mixed line: " << Line;
    ++Reports;
  }
  EXPECT_EQ(Reports, Rounds * At_Once);
}

// The closing line end fails at every try, so the closer never reaches standard input: the
// end of the run gives the unread answers back all the same.
TEST(Inherited_State, A_Run_Whose_Closing_Always_Fails_Still_Gives_Back_Its_Input) {
  const Answers_File Answers("0\n3\n4\n9\n");
  Invocation First = Reading(Answers, SHIFT_PROBE);
  First.Output_As = Output_Kind::Regular_File;
  First.File_Size_Limit = static_cast<long long>(Positive_Prompt.size());
  const Outcome First_Result = Run_To_End(First);
  EXPECT_EQ(First_Result.Output, Positive_Prompt);
  Expect_Report(First_Result, Report("PROGRAM_ERROR", Output_Place));

  Invocation Second = Reading(Answers, DISPATCH_PROBE);
  const Outcome Second_Result = Run_To_End(Second);
  EXPECT_EQ(Second_Result.Output,
            First_Prompt + "\n" + Second_Prompt + D1_Text + "\n" + First_Prompt + "\n");
  EXPECT_EQ(Second_Result.Exit_Status, 0);
}

TEST(Inherited_State, A_Full_Device_Fails_The_Writes) {
  for (const Program_Case& Each : Both_Programs) {
    SCOPED_TRACE(Each.Program);
    Invocation Call(Each.Program);
    Call.Input = Each.Ending_Answer;
    Call.Output_As = Output_Kind::Full;
    Expect_Report(Run_To_End(Call), Device_Error);
  }
}

}  // namespace
