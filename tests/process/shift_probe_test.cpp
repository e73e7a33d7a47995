// shift_probe from outside: its results for the edge values, its worked examples on a
// terminal and from a file, and its failures at either prompt.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "support/program_run.h"
#include "support/report_patterns.h"

namespace {

using namespace Test_Support;

// Builds a new invocation for each call, so no case inherits input from the one before. The input
// is all the program gets: a text without a closing 0 leaves it at the end of input.
Outcome Shift(const std::string& Input) {
  Invocation Call(SHIFT_PROBE);
  Call.Input = Input;
  return Run_To_End(Call);
}

// All five values have one type, so swapped arguments still compile; the order is that of the
// results. For 2147483648 they are 0, 1073741824, 1, 1073741824 and 3221225472: the top bit is
// lost on the left shift, comes back as bit 0 when rotated, and is copied by the arithmetic shift.
std::string Shift_Lines(unsigned long long Left, unsigned long long Right,
                        unsigned long long Rotated_Left, unsigned long long Rotated_Right,
                        unsigned long long Arithmetic) {
  return Shift_Results(Left, Right, Rotated_Left, Rotated_Right, Arithmetic) + "\n";
}

// The three values check each other, since Xor is Or less And: 4294967295 with 3000000000 gives
// 4294967295 - 3000000000 = 1294967295.
std::string Logical_Lines(unsigned long long And, unsigned long long Or, unsigned long long Xor) {
  return Logical_Results(And, Or, Xor) + "\n";
}

const std::string P1 = Positive_Prompt;
const std::string P2 = Logical_Prompt;

TEST(Shift_Probe, Writes_The_Results_For_The_Edge_Values) {
  struct Case {
    std::string Input;
    std::string Output;
  };
  // A zero ends the run only at the first prompt; at the second it is an operand. In "1, 0, 0" the
  // first 0 gives And 0, Or 1, Xor 1, and the next one ends the run, hence the prompt once more at
  // the end of the output. The case with 16#FFFFFFFF# and 3E9 shows that numbers may share a line
  // and be written with a base or an exponent.
  const Case Cases[] = {
      {"256\n15\n0\n", P1 + "\n" + Shift_Lines(512, 128, 512, 128, 128) + P2 +
                           Logical_Lines(0, 271, 271) + P1 + "\n"},
      {"1\n0\n0\n",
       P1 + "\n" + Shift_Lines(2, 0, 2, 2147483648, 0) + P2 + Logical_Lines(0, 1, 1) + P1 + "\n"},
      {"2147483648\n2147483648\n0\n",
       P1 + "\n" + Shift_Lines(0, 1073741824, 1, 1073741824, 3221225472) + P2 +
           Logical_Lines(2147483648, 2147483648, 0) + P1 + "\n"},
      {"4294967295\n1\n0\n",
       P1 + "\n" + Shift_Lines(4294967294, 2147483647, 4294967295, 4294967295, 4294967295) + P2 +
           Logical_Lines(1, 4294967295, 4294967294) + P1 + "\n"},
      {"16#FFFFFFFF# 3E9 0",
       P1 + "\n" + Shift_Lines(4294967294, 2147483647, 4294967295, 4294967295, 4294967295) + P2 +
           Logical_Lines(3000000000, 4294967295, 1294967295) + P1 + "\n"},
      {"-0\n", P1 + "\n"},
      {"0\n", P1 + "\n"},
  };
  for (const Case& Each : Cases) {
    SCOPED_TRACE("input \"" + Each.Input + "\"");
    const Outcome Result = Shift(Each.Input);
    EXPECT_EQ(Result.Output, Each.Output);
    EXPECT_EQ(Result.Error, "");
    EXPECT_EQ(Result.Exit_Status, 0);
  }
}

TEST(Shift_Probe, Ends_With_The_Report_Of_A_Failure_At_Either_Prompt) {
  // The output up to a failure at the second prompt, for a first answer of 5: rotated right, its
  // low bit moves to the top, 2147483648 + 2 = 2147483650. The last newline ends the line that the
  // prompt left open.
  const std::string After_First = P1 + "\n" + Shift_Lines(10, 2, 10, 2147483650, 2) + P2 + "\n";
  struct Case {
    std::string Input;
    std::string Output;
    std::string Error_Pattern;
  };
  // 4294967296 is one more than 32 bits hold. The 256 zeros would be a valid value but are refused
  // for their length.
  const Case Cases[] = {
      {"-5\n", P1 + "\n", Data_Error_Converted("shift_probe\\.cpp")},
      {"4294967296\n", P1 + "\n", Data_Error_Converted("shift_probe\\.cpp")},
      {"x\n", P1 + "\n", Data_Error_Converted("shift_probe\\.cpp")},
      {"", P1 + "\n", End_Error},
      {"20#\n", P1 + "\n", Data_Error_At_Place},
      // Stopped where a digit must follow: the place of that check alone.
      {"16#G#\n", P1 + "\n", Data_Error_At_Place},
      {"1E-1\n", P1 + "\n", Data_Error_At_Place},
      // A based part that never closes has no value: two places.
      {"16#FF:\n", P1 + "\n", Data_Error_Converted("shift_probe\\.cpp")},
      {"5\n-1\n", After_First, Data_Error_Converted("shift_probe\\.cpp")},
      {"5\n16#FF\n", After_First, Data_Error_Converted("shift_probe\\.cpp")},
      {"5\n", After_First, End_Error},
      {"5\n" + std::string(256, '0') + "\n", After_First, Data_Error_At_Place},
  };
  for (const Case& Each : Cases) {
    // Cut to 40 characters so that the long run of zeros does not flood the trace; shorter inputs,
    // the empty one included, appear whole.
    SCOPED_TRACE("input \"" + Each.Input.substr(0, 40) + "\"");
    const Outcome Result = Shift(Each.Input);
    EXPECT_EQ(Result.Output, Each.Output);
    // The pattern must match the whole of standard error, so any text before or after the report
    // fails the case.
    EXPECT_TRUE(std::regex_match(Result.Error, std::regex(Each.Error_Pattern))) << Result.Error;
    EXPECT_EQ(Result.Exit_Status, 1);
  }
}

TEST(Shift_Probe, Shares_Every_Message_With_Dispatch_Probe_But_The_Converted_One) {
  const auto Error_Of = [](const char* Program, const std::string& Input) {
    Invocation Call(Program);
    Call.Input = Input;
    return Run_To_End(Call).Error;
  };
  // End of input, the end check, the buffer test: each its own place, the same in both.
  const std::string Shared_Cases[] = {"", "1E\n", std::string(256, '0')};
  // Comparing the two programs alone would also pass if every check gave the same message. The set
  // drops duplicates, so its size reaches three only when all three messages differ.
  std::set<std::string> Messages;
  for (const std::string& Input : Shared_Cases) {
    const std::string Shift_Error = Error_Of(SHIFT_PROBE, Input);
    EXPECT_EQ(Shift_Error, Error_Of(DISPATCH_PROBE, Input)) << Input.substr(0, 10);
    Messages.insert(Shift_Error);
  }
  EXPECT_EQ(Messages.size(), std::size(Shared_Cases)) << "each check has a place of its own";

  // The converted message: the same conversion, instantiated at each program's reader.
  const std::regex Converted(R"(\nraised [A-Z_.]+ : (\S+) instantiated at (\S+)\n)");
  // The matches point into the strings they were made from, so both error texts are kept in named
  // variables that last as long as the matches are read.
  std::smatch Shift_Parts, Dispatch_Parts;
  const std::string Shift_Error = Error_Of(SHIFT_PROBE, "x");
  const std::string Dispatch_Error = Error_Of(DISPATCH_PROBE, "x");
  ASSERT_TRUE(std::regex_match(Shift_Error, Shift_Parts, Converted)) << Shift_Error;
  ASSERT_TRUE(std::regex_match(Dispatch_Error, Dispatch_Parts, Converted)) << Dispatch_Error;
  // The first group is the place of the conversion, which both programs share; the second is where
  // each program instantiates it, which must differ.
  EXPECT_EQ(Shift_Parts[1], Dispatch_Parts[1]);
  EXPECT_NE(Shift_Parts[2], Dispatch_Parts[2]);
}

TEST(Shift_Probe, Writes_Twelve_Lines_For_The_Worked_Example_From_A_File) {
  const Outcome Result = Shift("256\n15\n0\n");
  EXPECT_EQ(Result.Output, Positive_Prompt + "\n" + Shift_Results_For_256 + "\n" + Logical_Prompt +
                               Logical_Results_For_256_And_15 + "\n" + Positive_Prompt + "\n");
}

}  // namespace
