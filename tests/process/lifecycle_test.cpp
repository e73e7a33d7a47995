// How both programs end: normally, on broken standard streams, on a keyboard interrupt,
// and with the reports of failures raised and of finalizers that fail.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "support/program_cases.h"
#include "support/program_run.h"
#include "support/report_patterns.h"

namespace {

using namespace Test_Support;

TEST(Lifecycle, Broken_Standard_Streams_End_With_Their_Reports) {
  for (const Program_Case& Each : Both_Programs) {
    SCOPED_TRACE(Each.Program);
    Invocation Call(Each.Program);
    Call.Input = Each.Ending_Answer;

    Call.Output_As = Output_Kind::Closed;
    Expect_Report(Run_To_End(Call), Device_Error);

    Call.Output_As = Output_Kind::Pipe;
    Call.Input = "x\n";
    Call.Error_As = Output_Kind::Closed;
    const Outcome Without_Error_Stream = Run_To_End(Call);
    EXPECT_EQ(Without_Error_Stream.Output, Each.Prompt + "\n");
    EXPECT_EQ(Without_Error_Stream.Exit_Status, 1);

    Call.Error_As = Output_Kind::Pipe;
    for (const Input_Kind Unreadable : {Input_Kind::Closed, Input_Kind::Directory}) {
      SCOPED_TRACE(Unreadable == Input_Kind::Closed ? "input closed" : "input a directory");
      Call.Input_As = Unreadable;
      const Outcome Result = Run_To_End(Call);
      EXPECT_EQ(Result.Output, Each.Prompt + "\n");
      Expect_Report(Result, Device_Error);
    }
  }
}

// A reader of standard output that is gone before the first prompt fails that prompt's write,
// and nothing stands on the line: DEVICE_ERROR. Gone later, while a prompt waits, it fails
// the next write with the prompt's line open; ending that line as the run stops fails too,
// and that failure of finalization, PROGRAM_ERROR, is the one reported: mid-dialogue and
// after the last prompt alike.
TEST(Lifecycle, A_Reader_Gone_Fails_The_Next_Write_And_Its_Line_Decides_The_Report) {
  for (const Program_Case& Each : Both_Programs) {
    SCOPED_TRACE(Each.Program);
    Invocation Before_First_Prompt(Each.Program);
    Before_First_Prompt.Input = Each.Ending_Answer;
    Before_First_Prompt.Output_As = Output_Kind::Reader_Gone;
    Expect_Report(Run_To_End(Before_First_Prompt), Device_Error);

    for (const std::string& Answer : {Each.Pass_Input, Each.Ending_Answer}) {
      SCOPED_TRACE("gone at the first prompt, then " + Answer);
      Child Program(Through_Pipe(Each.Program));
      ASSERT_TRUE(Program.Wait_For_Output(Each.Prompt));
      Program.Close_Output();
      Program.Write_Input(Answer);
      Expect_Report(Program.Finish(), Report("PROGRAM_ERROR", Output_Place));
    }
  }
}

TEST(Lifecycle, Reports_Failures_Exactly) {
  struct Case {
    std::string Scenario;
    std::string Error;  // exact
  };
  const Case Cases[] = {
      {"empty-message", "\nraised CONSTRAINT_ERROR\n"},
      {"long-message", "\nraised PROGRAM_ERROR : " + std::string(200, 'm') + "\n"},
      {"location-197", "\nraised CONSTRAINT_ERROR : " + std::string(197, 'f') + ":7\n"},
      {"location-198", "\nraised CONSTRAINT_ERROR : " + std::string(198, 'f') + "\n"},
      // The normal end fails; the report path's own finalization is the retry.
      {"finalizer-fails-at-normal-end", "\nraised PROGRAM_ERROR : closing the log\n"},
      // The retry runs the finalizer that failed a second time, and its failure is reported.
      {"finalizer-fails-at-normal-end-and-again", "\nraised PROGRAM_ERROR : once more\n"},
      // A fault in a finalizer is its failure: the closer after it still ends the line.
      {"finalizer-faults", "\nraised PROGRAM_ERROR : EXCEPTION_ACCESS_VIOLATION\n"},
      // The first fault's probe faults as well; the retry's fault is decided afresh.
      {"finalizer-faults-twice",
       "\nraised PROGRAM_ERROR : stack overflow (or erroneous memory access)\n"},
      // The first fault's test of the memory leaves nothing that decides the second.
      {"finalizer-faults-twice-where-readable",
       "\nraised PROGRAM_ERROR : stack overflow (or erroneous memory access)\n"},
      // The second fault's memory is past the address space: no memory to take it for an
      // overflow, whatever the first fault found.
      {"finalizer-faults-where-readable-then-past-the-address-space",
       "\nraised PROGRAM_ERROR : EXCEPTION_ACCESS_VIOLATION\n"},
      // The stack overflows in the finalizer at the normal end, and again in the retry: the
      // second overflow is caught as the first was.
      {"finalizer-overflows-the-stack",
       On_Windows ? "\nraised PROGRAM_ERROR : EXCEPTION_STACK_OVERFLOW\n"
                  : "\nraised PROGRAM_ERROR : stack overflow (or erroneous memory access)\n"},
      // Both fail; the one finalized first gives the message.
      {"finalizers-fail-twice", "\nraised PROGRAM_ERROR : closing the cache\n"},
      // The report path's finalization fails: its failure replaces the one reported.
      {"finalizer-fails-on-report-path",
       "\nraised PROGRAM_ERROR : exception STORAGE_ERROR raised during finalization\n"},
      // A kind of the program's own with a name of 250 characters: the message is cut at 200.
      {"finalizer-fails-with-a-long-name",
       "\nraised PROGRAM_ERROR : exception " + std::string(190, 'n') + "\n"},
  };
  for (const Case& Each : Cases) {
    SCOPED_TRACE(Each.Scenario);
    // Their injected faults are queued SIGSEGVs with a kernel code, on which qemu-user asserts.
    if (Under_Emulator && (Each.Scenario.starts_with("finalizer-faults-twice") ||
                           Each.Scenario.starts_with("finalizer-faults-where"))) {
      continue;
    }
    Invocation Call{CONSOLE_TEST_PROGRAM, {Each.Scenario}};
    const Outcome Result = Run_To_End(Call);
    EXPECT_EQ(Result.Output, "open line\n") << "the open line is ended once, before the report";
    EXPECT_EQ(Result.Error, Each.Error);
    EXPECT_EQ(Result.Exit_Status, 1);
  }
}

// Once the closer has closed standard input, a read is refused, although input is waiting:
// the finalizer that reads fails, at the normal end and again in the report's finalization.
TEST(Lifecycle, Standard_Input_Once_Closed_Refuses_A_Read) {
  Invocation Call{CONSOLE_TEST_PROGRAM, {"early-finalizer-reads"}};
  Call.Input = "5\n";
  const Outcome Result = Run_To_End(Call);
  EXPECT_EQ(Result.Output, "open line\n");
  EXPECT_TRUE(std::regex_match(Result.Error, std::regex(Report("PROGRAM_ERROR", Place))))
      << Result.Error;
  EXPECT_EQ(Result.Exit_Status, 1);
}

TEST(Lifecycle, Seen_Together_The_Streams_Show_Prompt_Empty_Line_And_Report) {
  Invocation Call(DISPATCH_PROBE);
  Call.Input = "x\n";
  const Outcome Result = Run_To_End(Call);
  const std::string Together = Result.Output + Result.Error;
  EXPECT_TRUE(std::regex_match(
      Together, std::regex(First_Prompt + "\n\nraised CORE\\.IO_EXCEPTIONS\\.DATA_ERROR : .*\n")))
      << Together;
}

TEST(Ending, A_Fault_In_Or_After_The_Report_Ends_The_Run_At_Once) {
  struct Case {
    std::string Scenario;
    std::string Error;
  };
  const Case Cases[] = {
      // Writing the report faults: what was written stays, and the run ends.
      {"fault-in-report", "\nraised "},
      // The exit after a normal end faults: that fault is reported, once, and the exit
      // handlers after it do not run.
      {"fault-at-exit", "\nraised PROGRAM_ERROR : EXCEPTION_ACCESS_VIOLATION\n"},
      // The exit after a report faults: nothing more is written.
      {"fault-at-exit-after-report", "\nraised CONSTRAINT_ERROR : reported\n"},
      // A finalizer's fault is over when the exit after its report faults.
      {"finalizer-faults-and-exit-faults", "\nraised PROGRAM_ERROR : EXCEPTION_ACCESS_VIOLATION\n"},
      // The failure of finalization at a normal end faults as its message is made: the
      // fault is reported after one more finalization, not after finalization for ever.
      {"finalizer-fails-unreadably", "\nraised PROGRAM_ERROR : EXCEPTION_ACCESS_VIOLATION\n"},
  };
  for (const Case& Each : Cases) {
    SCOPED_TRACE(Each.Scenario);
    const Outcome Result = Run_To_End(Invocation(CONSOLE_TEST_PROGRAM, {Each.Scenario}));
    EXPECT_EQ(Result.Output, "open line\n");
    EXPECT_EQ(Result.Error, Each.Error);
    EXPECT_EQ(Result.Exit_Status, 1);
  }
}

// However the run ends, standard input gives back what it read ahead: a second program on
// the same answers file gets the rest.
TEST(Ending, Every_Ending_Gives_Back_The_Input_Read_Ahead) {
  for (const std::string Ending : {"", "empty-message", "null-dereference", "fault-in-report",
                                   "fault-at-exit", "fault-at-exit-after-report"}) {
    SCOPED_TRACE("ending: " + Ending);
    const Answers_File Answers("5 0\n");
    Invocation First = Reading(Answers, CONSOLE_TEST_PROGRAM, {"read-then-" + Ending});
    (void)Run_To_End(First);

    Invocation Second = Reading(Answers, SHIFT_PROBE);
    const Outcome Result = Run_To_End(Second);
    EXPECT_EQ(Result.Output, Positive_Prompt + "\n");
    EXPECT_EQ(Result.Exit_Status, 0) << Result.Error;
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

// A floating-point trap that the program set up before it handed over to the runtime is
// masked again when the run begins: a division by zero gives an infinity, no fault.
TEST(Starting, Floating_Point_Traps_Set_Before_The_Run_Are_Masked) {
  const Outcome Result = Run_To_End(Invocation(CONSOLE_TEST_PROGRAM, {"float-traps-before-run"}));
  if (Result.Exit_Status == 77) GTEST_SKIP() << Result.Error;
  EXPECT_EQ(Result.Output, "open line\n");
  EXPECT_EQ(Result.Error, "");
  EXPECT_EQ(Result.Exit_Status, 0);
}

}  // namespace
