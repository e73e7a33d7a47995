// Both programs on a pseudo-terminal with echo, as a person at a console sees them: the
// worked examples, screen for screen. POSIX only.
#include <gtest/gtest.h>

#include <string>

#include "support/program_run.h"
#include "support/report_patterns.h"

namespace {

using namespace Test_Support;

const std::string P1 = First_Prompt;
const std::string P2 = Second_Prompt;

TEST(Terminal, Dispatch_Probe_Shows_The_Worked_Example) {
  Terminal_Session Session(DISPATCH_PROBE);
  const std::pair<std::string, std::string> Steps[] = {
      {P1, "3"}, {P2, "6"}, {P1, "2"}, {P2, "2"}, {P1, "9"}};
  for (const auto& [Prompt, Answer] : Steps) {
    ASSERT_TRUE(Session.Wait_For(Prompt)) << Prompt;
    Session.Type(Answer + "\n");
  }
  const Outcome Result = Session.Finish();
  EXPECT_EQ(Result.Output,
            "Enter First Integer Value:  3\n"
            "\n"
            "Enter Second Integer Value:  6\n"
            "Concrete = D1;  Classwide = D2\n"
            "Enter First Integer Value:  2\n"
            "\n"
            "Enter Second Integer Value:  2\n"
            "Concrete = D2;  Classwide = D1\n"
            "Enter First Integer Value:  9\n"
            "\n");
  EXPECT_EQ(Result.Exit_Status, 0);
}

TEST(Terminal, Shift_Probe_Shows_The_Worked_Example) {
  Terminal_Session Session(SHIFT_PROBE);
  const std::pair<std::string, std::string> Steps[] = {{Positive_Prompt, "256"},
                                                       {Logical_Prompt, "15"},
                                                       {Positive_Prompt, "2147483649"},
                                                       {Logical_Prompt, "4294967295"},
                                                       {Positive_Prompt, "0"}};
  for (const auto& [Prompt, Answer] : Steps) {
    ASSERT_TRUE(Session.Wait_For(Prompt)) << Prompt;
    Session.Type(Answer + "\n");
  }
  const Outcome Result = Session.Finish();
  EXPECT_EQ(Result.Output,
            "Enter a Positive value (Zero to Quit): 256\n"
            "\n"
            "Result after Shift_Left Operation:                     512\n"
            "Result after Shift_Right Operation:                    128\n"
            "Result after Rotate_Left Operation:                    512\n"
            "Result after Rotate_Right Operation:                   128\n"
            "Result after Shift_Right_Arithmetic Operation:         128\n"
            "\n"
            "Enter an unsigned number for logical ops: 15\n"
            "Result after Number and Logical_Op_Value:            0\n"
            "Result after Number or Logical_Op_Value:           271\n"
            "Result after Number xor Logical_Op_Value:          271\n"
            "\n"
            "Enter a Positive value (Zero to Quit): 2147483649\n"
            "\n"
            "Result after Shift_Left Operation:                       2\n"
            "Result after Shift_Right Operation:             1073741824\n"
            "Result after Rotate_Left Operation:                      3\n"
            "Result after Rotate_Right Operation:            3221225472\n"
            "Result after Shift_Right_Arithmetic Operation:  3221225472\n"
            "\n"
            "Enter an unsigned number for logical ops: 4294967295\n"
            "Result after Number and Logical_Op_Value:   2147483649\n"
            "Result after Number or Logical_Op_Value:    4294967295\n"
            "Result after Number xor Logical_Op_Value:   2147483646\n"
            "\n"
            "Enter a Positive value (Zero to Quit): 0\n"
            "\n");
  EXPECT_EQ(Result.Exit_Status, 0);
}

}  // namespace
