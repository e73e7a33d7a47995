// The runtime's public interface as a program on it meets it: the defaults of a fresh
// Number_IO, and the room of the finalization registry.
#include <gtest/gtest.h>

#include <string>

#include "support/program_run.h"
#include "support/report_patterns.h"

namespace {

using namespace Test_Support;

TEST(Runtime_Interface, A_Fresh_Number_IO_Writes_Eleven_Columns_In_Decimal) {
  const Outcome Result = Run_To_End(Invocation(CONSOLE_TEST_PROGRAM, {"default-put"}));
  EXPECT_EQ(Result.Output, "open line          0 4294967295255\n");
  EXPECT_EQ(Result.Error, "");
  EXPECT_EQ(Result.Exit_Status, 0);
}

// The closer takes one place of eight; the registration past the last place fails.
TEST(Runtime_Interface, A_Full_Finalization_Registry_Refuses_With_A_Program_Error) {
  const Outcome Result = Run_To_End(Invocation(CONSOLE_TEST_PROGRAM, {"register-many"}));
  EXPECT_EQ(Result.Output, "open line+++++++\n");
  Expect_Report(Result, Report("PROGRAM_ERROR", Place));
}

}  // namespace
