// VORN_MEMORY_LIMIT against both programs, and every C++ allocation routed through the
// allowance.
#include <gtest/gtest.h>

#include <string>

#include "support/program_run.h"
#include "support/report_patterns.h"

namespace {

using namespace Test_Support;

// Runs the programs as child processes under different values of VORN_MEMORY_LIMIT and judges them
// by their streams and exit status. One helper sets up the variable and the input for every run.
// The tests go from which values let a program start, through long dialogues under the tightest
// limits, to single allocation forms chosen by a scenario word.
const std::string Limit_Exceeded = "\nraised STORAGE_ERROR : heap memory limit exceeded\n";

// A null limit removes the variable, so a value inherited from the caller cannot affect the run.
// An empty string is a different case: the variable is then set, but empty.
Outcome Run_With_Limit(const char* Program, const char* Limit, const std::string& Input,
                       std::vector<std::string> Arguments = {}) {
  Invocation Call(Program, std::move(Arguments));
  Call.Input = Input;
  if (Limit == nullptr) {
    Call.Unset_Environment = {"VORN_MEMORY_LIMIT"};
  } else {
    Call.Environment["VORN_MEMORY_LIMIT"] = Limit;
  }
  return Run_To_End(Call);
}

TEST(Heap_Limit, Bounds_The_Start_Up_Of_Dispatch_Probe_Only) {
  struct Case {
    const char* Limit;  // null: unset
    bool Dispatch_Runs;
  };
  // A leading blank is accepted, as " 2" shows. Empty, non-numeric and negative values are
  // expected to act like "0", not like an unset variable.
  const Case Cases[] = {
      {nullptr, true}, {"1", true}, {" 2", true},   {"99999999999999", true},
      {"0", false},    {"", false}, {"abc", false}, {"-1", false},
  };
  for (const Case& Each : Cases) {
    SCOPED_TRACE(Each.Limit == nullptr ? "unset" : std::string("\"") + Each.Limit + "\"");
    const Outcome Dispatch = Run_With_Limit(DISPATCH_PROBE, Each.Limit, "3\n4\n9\n");
    if (Each.Dispatch_Runs) {
      // The answers 3 and 4 make one pass that prints the result, and 9 at the next first prompt
      // ends the run.
      EXPECT_EQ(Dispatch.Output,
                First_Prompt + "\n" + Second_Prompt + D1_Text + "\n" + First_Prompt + "\n");
      EXPECT_EQ(Dispatch.Exit_Status, 0);
    } else {
      EXPECT_EQ(Dispatch.Output, "") << "refused before the first prompt";
      EXPECT_EQ(Dispatch.Error, Limit_Exceeded);
      EXPECT_EQ(Dispatch.Exit_Status, 1);
    }
    // shift_probe takes nothing from the heap.
    const Outcome Shift = Run_With_Limit(SHIFT_PROBE, Each.Limit, "0\n");
    EXPECT_EQ(Shift.Output, Positive_Prompt + "\n");
    EXPECT_EQ(Shift.Exit_Status, 0);
  }
}

TEST(Heap_Limit, A_Million_Line_Dialogue_Fits_The_Smallest_Limit_That_Starts) {
  // Under wine each write is a slow round trip: fewer lines there.
  const int Passes = On_Windows ? 20'000 : 500'000;
  std::string Dispatch_Input;
  for (int Line = 0; Line < Passes; ++Line) Dispatch_Input += "3\n4\n";
  // Limit "1" is the tightest that starts this program, so memory kept by each pass would add up
  // over 500,000 passes and end the run early.
  const Outcome Dispatch = Run_With_Limit(DISPATCH_PROBE, "1", Dispatch_Input + "9\n");
  EXPECT_EQ(Dispatch.Exit_Status, 0) << Dispatch.Error;
  EXPECT_EQ(Dispatch.Error, "");

  // With no allowance at all, any allocation in a pass would end the run.
  std::string Shift_Input;
  // A tenth of the passes: 50,000, or 2,000 on Windows.
  for (int Line = 0; Line < Passes / 10; ++Line) Shift_Input += "5\n6\n";
  const Outcome Shift = Run_With_Limit(SHIFT_PROBE, "0", Shift_Input + "0\n");
  EXPECT_EQ(Shift.Exit_Status, 0) << Shift.Error;
  EXPECT_EQ(Shift.Error, "");
}

TEST(Heap_Limit, Every_Form_Of_Operator_New_Draws_On_The_Allowance) {
  struct Case {
    std::string Scenario;
    std::string Output;
    std::string Error;
  };
  // A refused array form ends in the report, while the nothrow form hands back null and the
  // program carries on without one.
  const Case Cases[] = {
      {"new-array", "open line\n", Limit_Exceeded},
      {"new-nothrow", "open line null\n", ""},
  };
  for (const Case& Each : Cases) {
    SCOPED_TRACE(Each.Scenario);
    const Outcome Limited = Run_With_Limit(CONSOLE_TEST_PROGRAM, "1", "", {Each.Scenario});
    EXPECT_EQ(Limited.Output, Each.Output);
    EXPECT_EQ(Limited.Error, Each.Error);
    // The same scenario without a limit must succeed, which ties the refusal above to the limit.
    const Outcome Unlimited = Run_With_Limit(CONSOLE_TEST_PROGRAM, nullptr, "", {Each.Scenario});
    EXPECT_EQ(Unlimited.Error, "");
    EXPECT_EQ(Unlimited.Exit_Status, 0);
  }
  // This form is refused at "0", since its request, unlike the two above, fits within "1".
  EXPECT_EQ(Run_With_Limit(CONSOLE_TEST_PROGRAM, "0", "", {"new-aligned"}).Error, Limit_Exceeded);
  EXPECT_EQ(Run_With_Limit(CONSOLE_TEST_PROGRAM, "1", "", {"new-aligned"}).Exit_Status, 0);
}

}  // namespace
