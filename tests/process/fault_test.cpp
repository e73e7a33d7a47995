// Real faults of a program end it like any unhandled failure: the open line ended, the
// translated report, exit status 1.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/program_run.h"
#include "support/report_patterns.h"

namespace {

using namespace Test_Support;

const std::string Overflow =
    "\nraised STORAGE_ERROR : stack overflow (or erroneous memory access)\n";
const std::string Violation = "\nraised PROGRAM_ERROR : EXCEPTION_ACCESS_VIOLATION\n";

Outcome Run_Test_Program(const std::vector<std::string>& Arguments) {
  Invocation Call(CONSOLE_TEST_PROGRAM, Arguments);
  return Run_To_End(Call);
}

TEST(Faults, Real_Faults_Are_Translated) {
  const std::pair<std::string, std::string> Cases[] = {
      {"null-dereference", Violation},
      {"divide-by-zero", Division_By_Zero_Report},
      // Windows reports the overflow itself; a POSIX system, a fault near the stack's end.
      {"stack-overflow",
       On_Windows ? "\nraised STORAGE_ERROR : EXCEPTION_STACK_OVERFLOW\n" : Overflow},
      // The next page of the data is readable, so the rule takes it for an overflow.
      {"jump-to-data", Overflow},
  };
  for (const auto& [Scenario, Report] : Cases) {
    SCOPED_TRACE(Scenario);
#ifdef __powerpc64__
    // qemu-ppc64le reports a fault of an instruction fetch at address 0, not where it was.
    if (Under_Emulator && Scenario == "jump-to-data") continue;
#endif
    const Outcome Result = Run_Test_Program({Scenario});
    if (Emulator_Took_The_Queued_Fault(Result.Error)) continue;
    EXPECT_EQ(Result.Output, "open line\n");
    EXPECT_EQ(Result.Error, Report);
    EXPECT_EQ(Result.Exit_Status, Report.empty() ? 0 : 1) << "no report: no fault, a normal end";
  }
}

}  // namespace
