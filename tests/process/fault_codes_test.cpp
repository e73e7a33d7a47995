// Faults as Windows delivers them: every code of the fault table raised as a structured
// exception, the access-violation rule at its boundaries, and codes the table does not
// list. Windows only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/program_run.h"
#include "support/report_patterns.h"

namespace {

using namespace Test_Support;

// Runs the console test program once for each row of a table, handing it the scenario word "fault"
// followed by the row's own words, and compares both streams and the exit status with what the row
// expects. The first rows vary only the address of one code, and the rest pair a code with its
// report. The checks do not stop the loop, so one failing row leaves the later ones running.
TEST(Fault_Codes, Each_Code_Raised_Gives_Its_Report) {
  struct Case {
    std::vector<std::string> Fault;  // the code and, for an access violation, the address
    std::string Report;
  };
  const std::string Violation = "\nraised PROGRAM_ERROR : EXCEPTION_ACCESS_VIOLATION\n";
  const std::string Overflow =
      "\nraised STORAGE_ERROR : stack overflow (or erroneous memory access)\n";
  const std::string Unhandled = "\nraised PROGRAM_ERROR : unhandled signal\n";
  // From one base, offsets 0 and 4 expect the overflow report and offset 2 the violation, so
  // alignment counts. It is not enough alone: 0x1000 is a multiple of four and still expects the
  // violation.
  const Case Cases[] = {
      {{"0xC0000005", "readable+0"}, Overflow},
      {{"0xC0000005", "readable+4"}, Overflow},
      {{"0xC0000005", "readable+2"}, Violation},
      {{"0xC0000005", "0x1001"}, Violation},
      {{"0xC0000005", "0x1000"}, Violation},
      {{"0xC000008C"}, "\nraised CONSTRAINT_ERROR : EXCEPTION_ARRAY_BOUNDS_EXCEEDED\n"},
      {{"0x80000002"}, "\nraised CONSTRAINT_ERROR : EXCEPTION_DATATYPE_MISALIGNMENT\n"},
      {{"0xC000008D"}, "\nraised CONSTRAINT_ERROR : EXCEPTION_FLT_DENORMAL_OPERAND\n"},
      {{"0xC000008E"}, "\nraised CONSTRAINT_ERROR : EXCEPTION_FLT_DIVIDE_BY_ZERO\n"},
      {{"0xC0000090"}, "\nraised CONSTRAINT_ERROR : EXCEPTION_FLT_INVALID_OPERATION\n"},
      {{"0xC0000091"}, "\nraised CONSTRAINT_ERROR : EXCEPTION_FLT_OVERFLOW\n"},
      {{"0xC0000092"}, "\nraised PROGRAM_ERROR : EXCEPTION_FLT_STACK_CHECK\n"},
      {{"0xC0000093"}, "\nraised CONSTRAINT_ERROR : EXCEPTION_FLT_UNDERFLOW\n"},
      {{"0xC0000094"}, "\nraised CONSTRAINT_ERROR : EXCEPTION_INT_DIVIDE_BY_ZERO\n"},
      {{"0xC0000095"}, "\nraised CONSTRAINT_ERROR : EXCEPTION_INT_OVERFLOW\n"},
      {{"0xC0000026"}, "\nraised PROGRAM_ERROR : EXCEPTION_INVALID_DISPOSITION\n"},
      {{"0xC0000025"}, "\nraised PROGRAM_ERROR : EXCEPTION_NONCONTINUABLE_EXCEPTION\n"},
      {{"0xC0000096"}, "\nraised PROGRAM_ERROR : EXCEPTION_PRIV_INSTRUCTION\n"},
      {{"0x80000004"}, "\nraised PROGRAM_ERROR : EXCEPTION_SINGLE_STEP\n"},
      {{"0xC00000FD"}, "\nraised STORAGE_ERROR : EXCEPTION_STACK_OVERFLOW\n"},
      {{"0xC000008F"}, Unhandled},  // inexact result
      {{"0xC000001D"}, Unhandled},  // illegal instruction
      {{"0x80000003"}, Unhandled},  // breakpoint
  };
  for (const Case& Each : Cases) {
    // Most rows hold one word, so the size is tested before the second is read. A trace reads
    // "0xC0000005 at readable+2" or just "0xC000008C".
    SCOPED_TRACE(Each.Fault[0] + (Each.Fault.size() > 1 ? " at " + Each.Fault[1] : ""));
    std::vector<std::string> Arguments{"fault"};
    Arguments.insert(Arguments.end(), Each.Fault.begin(), Each.Fault.end());
    const Outcome Result = Run_To_End(Invocation(CONSOLE_TEST_PROGRAM, Arguments));
    EXPECT_EQ(Result.Output, "open line\n");
    EXPECT_EQ(Result.Error, Each.Report);
    EXPECT_EQ(Result.Exit_Status, 1);
  }
}

// The skip is unconditional, so this test checks nothing itself and is listed as skipped wherever
// it is built.
TEST(Fault_Codes, A_Misaligned_Access_Faults_Where_The_Processor_Checks_Alignment) {
  GTEST_SKIP() << "x86-64 does not fault on a misaligned access; the code's row is raised by "
                  "Fault_Codes.Each_Code_Raised_Gives_Its_Report";
}

}  // namespace
