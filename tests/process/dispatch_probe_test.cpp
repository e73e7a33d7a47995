// dispatch_probe from outside: its dialogue through files, pipes and a terminal.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "support/program_run.h"
#include "support/report_patterns.h"

namespace {

using namespace Test_Support;

// Runs the program on given answers and compares its output, its report and its exit status with
// what is expected. Most tests hand over the whole input at once through this helper, from a
// regular file unless they ask for a pipe; the last one talks to a running child step by step.
// Input is not echoed, so the expected output holds just what the program writes.
Outcome Dispatch(const std::string& Input, Input_Kind Input_As = Input_Kind::Regular_File) {
  Invocation Call(DISPATCH_PROBE);
  Call.Input = Input;
  Call.Input_As = Input_As;
  return Run_To_End(Call);
}

// Neither prompt includes a line end. The expected texts add one after the first prompt, while a
// body's text follows the second prompt directly.
const std::string P1 = First_Prompt;
const std::string P2 = Second_Prompt;

TEST(Dispatch_Probe, Holds_Its_Dialogue) {
  struct Case {
    std::string Input;
    std::string Output;
    std::string Error_Pattern;  // empty: nothing on standard error and exit status 0
  };
  // An answer outside 1 to 6 ends the run normally at either prompt, which is how many rows stop.
  // In "16#6#", "2E0", "1_0" the answers are 6, 2 and 10: the first pair runs the second body and
  // 10 ends the run. "2.5" gives 2 to the first prompt and leaves ".5" to be refused at the
  // second.
  const Case Cases[] = {
      {"3\n6\n2\n2\n9\n",
       P1 + "\n" + P2 + D1_Text + "\n" + P1 + "\n" + P2 + D2_Text + "\n" + P1 + "\n", ""},
      {"0\n", P1 + "\n", ""},
      {"7\n", P1 + "\n", ""},
      {"-1\n", P1 + "\n", ""},
      {"1\n9\n", P1 + "\n" + P2 + "\n", ""},
      {"1\n7\n", P1 + "\n" + P2 + "\n", ""},
      {"3\n0\n", P1 + "\n" + P2 + "\n", ""},
      {"4\n4\n0\n", P1 + "\n" + P2 + D2_Text + "\n" + P1 + "\n", ""},
      {"3 4\n0\n", P1 + "\n" + P2 + D1_Text + "\n" + P1 + "\n", ""},
      {"\n\n  5\n\t1\n9", P1 + "\n" + P2 + D1_Text + "\n" + P1 + "\n", ""},
      {"16#6#\n2E0\n1_0\n", P1 + "\n" + P2 + D2_Text + "\n" + P1 + "\n", ""},
      {"a\n", P1 + "\n", Data_Error_Converted()},
      {"2.5\n", P1 + "\n" + P2 + "\n", Data_Error_Converted()},
      {"1E\n", P1 + "\n", Data_Error_At_Place},
      {"", P1 + "\n", End_Error},
      {" \n\n", P1 + "\n", End_Error},
      {"5", P1 + "\n" + P2 + "\n", End_Error},
      {std::string(300, '1') + "\n", P1 + "\n", Data_Error_At_Place},
      {std::string("\0", 1), P1 + "\n", Data_Error_Converted()},
      {"\x01\xff\x80\n", P1 + "\n", Data_Error_Converted()},
      {"7\r\n", P1 + "\n", ""},
      {std::string(std::size_t{10} * 1024 * 1024, ' ') + "9\n", P1 + "\n", ""},
      {"\f5\n9\n", P1 + "\n" + P2 + "\n", ""},
  };
  for (const Case& Each : Cases) {
    // Cut to 40 characters because one row holds 10 MiB of blanks.
    SCOPED_TRACE("input \"" + Each.Input.substr(0, 40) + "\"");
    const Outcome Result = Dispatch(Each.Input);
    EXPECT_EQ(Result.Output, Each.Output);
    if (Each.Error_Pattern.empty()) {
      EXPECT_EQ(Result.Error, "");
      EXPECT_EQ(Result.Exit_Status, 0);
    } else {
      // The pattern has to match the whole of standard error, so extra text before or after the
      // report fails the test.
      EXPECT_TRUE(std::regex_match(Result.Error, std::regex(Each.Error_Pattern))) << Result.Error;
      EXPECT_EQ(Result.Exit_Status, 1);
    }
  }
}

// A carriage return is an ordinary character where the platform does no text-mode
// translation; on Windows a carriage return and line feed arrive as one line feed.
TEST(Dispatch_Probe, Takes_Carriage_Return_And_Line_Feed_As_The_Platform_Does) {
  // Without translation the carriage return after 3 is what the second read meets, and it is
  // refused there; with it, 3 and 4 run the first body and 9 ends the dialogue.
  const Outcome Result = Dispatch("3\r\n4\r\n9\r\n");
  if (On_Windows) {
    EXPECT_EQ(Result.Output, P1 + "\n" + P2 + D1_Text + "\n" + P1 + "\n");
    EXPECT_EQ(Result.Error, "");
    EXPECT_EQ(Result.Exit_Status, 0);
  } else {
    EXPECT_EQ(Result.Output, P1 + "\n" + P2 + "\n");
    EXPECT_TRUE(std::regex_match(Result.Error, std::regex(Data_Error_Converted()))) << Result.Error;
    EXPECT_EQ(Result.Exit_Status, 1);
  }
}

TEST(Dispatch_Probe, The_First_Operand_Alone_Chooses_The_Body) {
  std::string Input;
  std::string Expected;
  // All 36 pairs go through one run, so the choice is also checked after every earlier one. An odd
  // first operand expects D1_Text, whatever the second is.
  for (int First = 1; First <= 6; ++First) {
    for (int Second = 1; Second <= 6; ++Second) {
      Input += std::to_string(First) + " " + std::to_string(Second) + "\n";
      Expected += P1 + "\n" + P2 + (First % 2 == 1 ? D1_Text : D2_Text) + "\n";
    }
  }
  // The closing 0 ends the loop, which accounts for the one extra first prompt in the expected
  // output.
  const Outcome Result = Dispatch(Input + "0\n");
  EXPECT_EQ(Result.Output, Expected + P1 + "\n");
  EXPECT_EQ(Result.Exit_Status, 0);
}

TEST(Dispatch_Probe, A_Form_Feed_Is_A_Page_Mark_From_A_File_Only) {
  const Outcome From_File = Dispatch("\f5\n9\n", Input_Kind::Regular_File);
  EXPECT_EQ(From_File.Output, P1 + "\n" + P2 + "\n");
  EXPECT_EQ(From_File.Exit_Status, 0);

  // The same bytes as above: from a pipe the form feed is not skipped, so the first read refuses
  // it and the second prompt never appears.
  const Outcome From_Pipe = Dispatch("\f5\n9\n", Input_Kind::Pipe);
  EXPECT_EQ(From_Pipe.Output, P1 + "\n");
  EXPECT_TRUE(std::regex_match(From_Pipe.Error, std::regex(Data_Error_Converted())));
  EXPECT_EQ(From_Pipe.Exit_Status, 1);
}

TEST(Dispatch_Probe, Each_Prompt_Arrives_Through_A_Pipe_Before_Its_Answer_Is_Written) {
  Child Program(Through_Pipe(DISPATCH_PROBE));
  // Nothing has been written yet, so a prompt held back until input arrives would fail here. Each
  // later wait likewise comes before the answer it prompts for.
  ASSERT_TRUE(Program.Wait_For_Output(P1));
  Program.Write_Input("3\n");
  ASSERT_TRUE(Program.Wait_For_Output(P1 + "\n" + P2));
  Program.Write_Input("6\n");
  ASSERT_TRUE(Program.Wait_For_Output(D1_Text + "\n" + P1));
  Program.Write_Input("9\n");
  // The 9 is out of range and ends the program, so the complete dialogue can be compared.
  const Outcome Result = Program.Finish();
  EXPECT_EQ(Result.Output, P1 + "\n" + P2 + D1_Text + "\n" + P1 + "\n");
  EXPECT_EQ(Result.Exit_Status, 0);
}

}  // namespace
