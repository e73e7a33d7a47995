// Both programs under what a shell, an IDE or a crashed earlier program can leave behind:
// blocked fault signals, non-blocking streams, a file-size limit, an answers file shared with
// the next program; and the runtime's ending when faults recur or a foreign exception flies.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <regex>
#include <string>

#include "support/program_run.h"
#include "support/report_patterns.h"

namespace {

using namespace Test_Support;

const std::vector<int> Fault_Signals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP};

struct Program_Case {
  const char* Program;
  std::string Prompt;
  std::string Pass_Input;  // one pass of the dialogue
  std::string Pass_Output;
  std::string Ending_Answer;
};

const std::string Shift_Pass_Output =
    "\n"
    "Result after Shift_Left Operation:                      10\n"
    "Result after Shift_Right Operation:                      2\n"
    "Result after Rotate_Left Operation:                     10\n"
    "Result after Rotate_Right Operation:            2147483650\n"
    "Result after Shift_Right_Arithmetic Operation:           2\n"
    "\n" +
    Logical_Prompt +
    "Result after Number and Logical_Op_Value:            4\n"
    "Result after Number or Logical_Op_Value:             7\n"
    "Result after Number xor Logical_Op_Value:            3\n"
    "\n";

const Program_Case Programs[] = {
    {DISPATCH_PROBE, First_Prompt, "3 4\n", "\n" + Second_Prompt + D1_Text + "\n", "9\n"},
    {SHIFT_PROBE, Positive_Prompt, "5 6\n", Shift_Pass_Output, "0\n"},
};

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

void Expect_Report(const Outcome& Result, const std::string& Pattern) {
  EXPECT_TRUE(std::regex_match(Result.Error, std::regex(Pattern))) << Result.Error;
  EXPECT_EQ(Result.Exit_Status, 1);
}

TEST(Inherited_State, Blocked_Fault_Signals_Still_Reach_The_Handler) {
  const std::pair<std::string, std::string> Cases[] = {
      {"null-dereference", "\nraised PROGRAM_ERROR : EXCEPTION_ACCESS_VIOLATION\n"},
      {"divide-by-zero", "\nraised CONSTRAINT_ERROR : EXCEPTION_INT_DIVIDE_BY_ZERO\n"},
  };
  for (const auto& [Scenario, Report] : Cases) {
    SCOPED_TRACE(Scenario);
    Invocation Call(CONSOLE_TEST_PROGRAM, {Scenario});
    Call.Blocked_Signals = Fault_Signals;
    const Outcome Result = Run_To_End(Call);
    EXPECT_EQ(Result.Signal, 0);
    EXPECT_EQ(Result.Output, "open line\n");
    EXPECT_EQ(Result.Error, Report);
    EXPECT_EQ(Result.Exit_Status, 1);
  }
}

// A fault with the kernel's own codes, delivered by a debugger to a program that waits at
// its prompt with every fault signal blocked by its parent.
TEST(Inherited_State, A_Fault_Reaches_Either_Program_Despite_A_Blocked_Mask) {
  for (const Program_Case& Each : Programs) {
    SCOPED_TRACE(Each.Program);
    Invocation Call = Through_Pipe(Each.Program);
    Call.Blocked_Signals = Fault_Signals;
    Child Program(Call);
    ASSERT_TRUE(Program.Wait_For_Output(Each.Prompt));
    ASSERT_TRUE(Program.Wait_Until_Blocked());
    if (::ptrace(PTRACE_ATTACH, Program.Process(), nullptr, nullptr) != 0) {
      GTEST_SKIP() << "ptrace is not allowed here: " << std::strerror(errno);
    }
    int Status = 0;
    ASSERT_EQ(::waitpid(Program.Process(), &Status, 0), Program.Process());
    siginfo_t Fault;
    std::memset(&Fault, 0, sizeof Fault);
    Fault.si_signo = SIGFPE;
    Fault.si_code = FPE_INTDIV;
    ASSERT_EQ(::ptrace(PTRACE_SETSIGINFO, Program.Process(), nullptr, &Fault), 0);
    ASSERT_EQ(::ptrace(PTRACE_DETACH, Program.Process(), nullptr, reinterpret_cast<void*>(SIGFPE)),
              0);
    const Outcome Result = Program.Finish();
    EXPECT_EQ(Result.Output, Each.Prompt + "\n");
    EXPECT_EQ(Result.Error, "\nraised CONSTRAINT_ERROR : EXCEPTION_INT_DIVIDE_BY_ZERO\n");
    EXPECT_EQ(Result.Exit_Status, 1);
  }
}

TEST(Inherited_State, A_Non_Blocking_Input_Waits_For_Each_Answer) {
  for (const Program_Case& Each : Programs) {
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
  for (const Program_Case& Each : Programs) {
    SCOPED_TRACE(Each.Program);
    const int Passes = 5000;  // far more than a pipe holds
    Invocation Call(Each.Program);
    Call.Input = Answers(Each, Passes);
    Call.Non_Blocking_Output = true;
    Child Program(Call);
    // Nothing is read until the pipe is full and the program has gone to sleep on it.
    ASSERT_TRUE(Program.Wait_Until_Blocked());
    const Outcome Result = Program.Finish();
    EXPECT_EQ(Result.Error, "");
    EXPECT_EQ(Result.Exit_Status, 0);
    EXPECT_TRUE(Result.Output == Dialogue(Each, Passes)) << Result.Output.size() << " bytes";
  }
}

TEST(Inherited_State, A_File_Size_Limit_Is_A_Failed_Write) {
  for (const Program_Case& Each : Programs) {
    SCOPED_TRACE(Each.Program);
    const std::string Full = Dialogue(Each, 50);
    struct Case {
      std::size_t Limit;
      std::string Report_Pattern;
    };
    const Case Cases[] = {
        {1000, Device_Error},
        // The prompt fits, the closing line end does not.
        {Full.size() - 1, Report("PROGRAM_ERROR", Place)},
    };
    for (const Case& Limited : Cases) {
      SCOPED_TRACE("limit " + std::to_string(Limited.Limit));
      Invocation Call(Each.Program);
      Call.Input = Answers(Each, 50);
      Call.Output_As = Output_Kind::Regular_File;
      Call.File_Size_Limit = static_cast<long long>(Limited.Limit);
      const Outcome Result = Run_To_End(Call);
      EXPECT_EQ(Result.Signal, 0);
      Expect_Report(Result, Limited.Report_Pattern);
      EXPECT_EQ(Result.Output, Full.substr(0, Limited.Limit));
    }
  }
}

// `{ first; second; } < answers`: each program leaves the other's answers in the file,
// whether it ends normally or with a report.
TEST(Inherited_State, Two_Programs_Share_One_Answers_File) {
  struct Case {
    const char* First;
    const char* Second;
    std::string Answers;
    std::string First_Output;
    std::string First_Error;  // a pattern; empty for a normal end
    std::string Second_Output;
    long long First_Output_Limit = -1;  // its output then goes to a file with that size limit
  };
  const std::string Dispatch_Run =
      First_Prompt + "\n" + Second_Prompt + D1_Text + "\n" + First_Prompt + "\n";
  const Case Cases[] = {
      {SHIFT_PROBE, DISPATCH_PROBE, "5\n6\n0\n3\n4\n9\n", Dialogue(Programs[1], 1), "",
       Dispatch_Run},
      {DISPATCH_PROBE, SHIFT_PROBE, "3 4 9 5\n6 0", Dispatch_Run, "", Dialogue(Programs[1], 1)},
      {SHIFT_PROBE, DISPATCH_PROBE, "1E\n3\n4\n9\n", Positive_Prompt + "\n", Data_Error_At_Place,
       Dispatch_Run},
      // The closing line end fails at every try, so the closer never reaches standard input.
      {SHIFT_PROBE, DISPATCH_PROBE, "0\n3\n4\n9\n", Positive_Prompt, Report("PROGRAM_ERROR", Place),
       Dispatch_Run, static_cast<long long>(Positive_Prompt.size())},
  };
  for (const Case& Each : Cases) {
    SCOPED_TRACE(Each.Answers);
    char Name[] = "/tmp/probe_answers_XXXXXX";
    const int Answers_File = ::mkstemp(Name);
    ASSERT_GE(Answers_File, 0);
    ::unlink(Name);
    ASSERT_EQ(::write(Answers_File, Each.Answers.data(), Each.Answers.size()),
              static_cast<ssize_t>(Each.Answers.size()));
    ::lseek(Answers_File, 0, SEEK_SET);

    Invocation First(Each.First);
    First.Input_As = Input_Kind::Descriptor;
    First.Input_Descriptor = Answers_File;
    if (Each.First_Output_Limit >= 0) {
      First.Output_As = Output_Kind::Regular_File;
      First.File_Size_Limit = Each.First_Output_Limit;
    }
    const Outcome First_Result = Run_To_End(First);
    EXPECT_EQ(First_Result.Output, Each.First_Output);
    if (Each.First_Error.empty()) {
      EXPECT_EQ(First_Result.Exit_Status, 0) << First_Result.Error;
    } else {
      Expect_Report(First_Result, Each.First_Error);
    }

    Invocation Second(Each.Second);
    Second.Input_As = Input_Kind::Descriptor;
    Second.Input_Descriptor = Answers_File;
    const Outcome Second_Result = Run_To_End(Second);
    EXPECT_EQ(Second_Result.Output, Each.Second_Output);
    EXPECT_EQ(Second_Result.Exit_Status, 0) << Second_Result.Error;
    ::close(Answers_File);
  }
}

TEST(Ending, A_Fault_In_Or_After_The_Report_Ends_The_Run_At_Once) {
  struct Case {
    std::string Scenario;
    std::string Error;
  };
  const Case Cases[] = {
      // Writing the report faults: what was written stays, and the run ends.
      {"fault-in-report", "\nraised "},
      // The exit after a normal end faults: that fault is reported, once.
      {"fault-at-exit", "\nraised PROGRAM_ERROR : EXCEPTION_ACCESS_VIOLATION\n"},
      // The exit after a report faults: nothing more is written.
      {"fault-at-exit-after-report", "\nraised CONSTRAINT_ERROR : reported\n"},
  };
  for (const Case& Each : Cases) {
    SCOPED_TRACE(Each.Scenario);
    const Outcome Result = Run_To_End(Invocation(CONSOLE_TEST_PROGRAM, {Each.Scenario}));
    EXPECT_EQ(Result.Output, "open line\n");
    EXPECT_EQ(Result.Error, Each.Error);
    EXPECT_EQ(Result.Exit_Status, 1);
  }
}

TEST(Ending, A_Cxx_Exception_That_Is_No_Failure_Is_A_Program_Error) {
  for (const std::string Scenario : {"throws", "finalizer-throws"}) {
    SCOPED_TRACE(Scenario);
    const Outcome Result = Run_To_End(Invocation(CONSOLE_TEST_PROGRAM, {Scenario}));
    EXPECT_EQ(Result.Output, "open line\n") << "finalization ran";
    Expect_Report(Result, Report("PROGRAM_ERROR", Place));
  }
}

}  // namespace
