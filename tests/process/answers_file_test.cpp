// Two programs that take their answers from one file in turn, as `{ first; second; } <
// answers` runs them: each leaves the other's answers in the file. From one pipe, the first
// takes what it read.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "support/program_run.h"
#include "support/report_patterns.h"

namespace {

using namespace Test_Support;

const std::string Shift_Pass = Positive_Prompt + Shift_Pass_For_5_And_6 + "\n";

// `{ first; second; } < answers`: each program leaves the other's answers in the file,
// whether it ends normally or with a report.
TEST(Answers_File, Two_Programs_Share_One_Answers_File) {
  struct Case {
    const char* First;
    const char* Second;
    std::string Answers;
    std::string First_Output;
    std::string First_Error;  // a pattern; empty for a normal end
    std::string Second_Output;
  };
  const std::string Dispatch_Run =
      First_Prompt + "\n" + Second_Prompt + D1_Text + "\n" + First_Prompt + "\n";
  const Case Cases[] = {
      {SHIFT_PROBE, DISPATCH_PROBE, "5\n6\n0\n3\n4\n9\n", Shift_Pass, "", Dispatch_Run},
      {DISPATCH_PROBE, SHIFT_PROBE, "3 4 9 5\n6 0", Dispatch_Run, "", Shift_Pass},
      {SHIFT_PROBE, DISPATCH_PROBE, "1E\n3\n4\n9\n", Positive_Prompt + "\n", Data_Error_At_Place,
       Dispatch_Run},
  };
  for (const Case& Each : Cases) {
    SCOPED_TRACE(Each.Answers);
    const Answers_File Answers(Each.Answers);

    Invocation First = Reading(Answers, Each.First);
    const Outcome First_Result = Run_To_End(First);
    EXPECT_EQ(First_Result.Output, Each.First_Output);
    if (Each.First_Error.empty()) {
      EXPECT_EQ(First_Result.Exit_Status, 0) << First_Result.Error;
    } else {
      Expect_Report(First_Result, Each.First_Error);
    }

    Invocation Second = Reading(Answers, Each.Second);
    const Outcome Second_Result = Run_To_End(Second);
    EXPECT_EQ(Second_Result.Output, Each.Second_Output);
    EXPECT_EQ(Second_Result.Exit_Status, 0) << Second_Result.Error;
  }
}

// The one character after the last answer is given back too: the next program reads it.
TEST(Answers_File, A_Single_Character_Read_Ahead_Is_Given_Back) {
  const Answers_File Answers("9x");
  const Outcome First = Run_To_End(Reading(Answers, DISPATCH_PROBE));
  EXPECT_EQ(First.Output, First_Prompt + "\n");
  EXPECT_EQ(First.Exit_Status, 0) << First.Error;
  const Outcome Second = Run_To_End(Reading(Answers, SHIFT_PROBE));
  EXPECT_EQ(Second.Output, Positive_Prompt + "\n");
  Expect_Report(Second, Data_Error_Converted());  // not END_ERROR: the x came back
}

// The next reader of the file starts just after what the first program used: after the last
// number it took and before the line end that follows, or before an answer it refused. A
// Windows program reads the file in text mode, where a carriage return and line feed are one
// line end: the two bytes count as two.
TEST(Answers_File, The_Next_Reader_Starts_Just_After_What_Was_Used) {
  struct Case {
    const char* Program;
    std::string Answers;
    long long Position;
    int Exit_Status;
    bool Windows_Line_Ends;  // on Linux a carriage return is no line end
  };
  // The first read takes these and the number after them; the second brings its line end.
  const std::string First_Read_Of_Blanks(4095, ' ');
  const Case Cases[] = {
      {SHIFT_PROBE, "5\n6\n0\n3\n", 5, 0, false},
      {DISPATCH_PROBE, "3 4 9x5\n", 5, 0, false},
      // All but the last character of a full read used, the last used a line end or not.
      {SHIFT_PROBE, First_Read_Of_Blanks.substr(1) + "0x", 4095, 0, false},
      {SHIFT_PROBE, First_Read_Of_Blanks.substr(1) + "\nx", 4095, 1, false},
      {SHIFT_PROBE, First_Read_Of_Blanks.substr(3) + "\r\n0x", 4095, 0, true},
      {SHIFT_PROBE, First_Read_Of_Blanks.substr(2) + "\r\nx", 4095, 1, true},
      // The whole of the last read is given back, even when it is one character.
      {SHIFT_PROBE, First_Read_Of_Blanks + "0\n3\n", 4096, 0, false},
      {SHIFT_PROBE, First_Read_Of_Blanks + "0\n", 4096, 0, false},
      {SHIFT_PROBE, "5\r\n6\r\n0\r\n3\r\n", 7, 0, true},
      {SHIFT_PROBE, "\r\n5\r\n6\r\n0\r\n3", 9, 0, true},
      {DISPATCH_PROBE, "3\r\n\r\n4\r\n9x5\r\n", 9, 0, true},
      {SHIFT_PROBE, First_Read_Of_Blanks + "0\r\n3\r\n", 4096, 0, true},
      {SHIFT_PROBE, First_Read_Of_Blanks + "0\r\n", 4096, 0, true},
      // A last read that began past the file's first byte, used in part.
      {SHIFT_PROBE, First_Read_Of_Blanks + "5\n6\n0\n3\n", 4100, 0, false},
      {SHIFT_PROBE, First_Read_Of_Blanks + "5\r\n6\r\n0\r\n3\r\n", 4102, 0, true},
  };
  for (const Case& Each : Cases) {
    if (Each.Windows_Line_Ends && !On_Windows) continue;
    const std::size_t Blanks = Each.Answers.find_first_not_of(' ');
    SCOPED_TRACE(testing::Message() << Each.Program << " reading " << Blanks << " blanks and "
                                    << testing::PrintToString(Each.Answers.substr(Blanks)));
    const Answers_File Answers(Each.Answers);
    const Outcome Result = Run_To_End(Reading(Answers, Each.Program));
    EXPECT_EQ(Result.Exit_Status, Each.Exit_Status) << Result.Error;
    EXPECT_EQ(Answers.Position(), Each.Position);
  }
}

// From a pipe nothing can be given back: the first program takes what one read of 4 KiB
// brought, and the second starts right after it.
TEST(Answers_File, From_One_Pipe_The_First_Program_Takes_One_Read_Of_4_KiB) {
  const std::string First_Read = "0\n" + std::string(4093, ' ') + "7";
  const Answers_File Answers(First_Read + "3 4 9\n", Input_Kind::Pipe);

  Invocation First = Reading(Answers, SHIFT_PROBE);
  const Outcome First_Result = Run_To_End(First);
  EXPECT_EQ(First_Result.Output, Positive_Prompt + "\n");
  EXPECT_EQ(First_Result.Exit_Status, 0) << First_Result.Error;

  Invocation Second = Reading(Answers, DISPATCH_PROBE);
  const Outcome Second_Result = Run_To_End(Second);
  EXPECT_EQ(Second_Result.Output,
            First_Prompt + "\n" + Second_Prompt + D1_Text + "\n" + First_Prompt + "\n");
  EXPECT_EQ(Second_Result.Exit_Status, 0) << Second_Result.Error;
}

}  // namespace
