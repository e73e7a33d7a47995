// Both programs on a pseudo-terminal with echo, as a person at a console sees them: the
// worked examples, screen for screen. POSIX only.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/document_reading.h"
#include "support/program_run.h"
#include "support/report_patterns.h"

namespace {

using namespace Test_Support;

const std::string P1 = First_Prompt;
const std::string P2 = Second_Prompt;
const std::string End_Of_Input_Key = "\x04";  // Ctrl-D

// Types each answer once its prompt is on the screen, and returns the screen at the end.
Outcome Screen_Of(const char* Program, const Dialogue_Steps& Steps) {
  Terminal_Session Session(Program);
  for (const auto& [Prompt, Answer] : Steps) {
    if (!Session.Wait_For(Prompt)) ADD_FAILURE() << "no prompt " << Prompt;
    Session.Type(Answer + "\n");
  }
  return Session.Finish();
}

TEST(Terminal, Dispatch_Probe_Shows_The_Worked_Example) {
  const Outcome Result =
      Screen_Of(DISPATCH_PROBE, {{P1, "3"}, {P2, "6"}, {P1, "2"}, {P2, "2"}, {P1, "9"}});
  EXPECT_EQ(Result.Output, First_Prompt + "3\n\n" + Second_Prompt + "6\n" + D1_Text + "\n" +
                               First_Prompt + "2\n\n" + Second_Prompt + "2\n" + D2_Text + "\n" +
                               First_Prompt + "9\n\n");
  EXPECT_EQ(Result.Exit_Status, 0);
}

TEST(Terminal, Shift_Probe_Shows_The_Worked_Example) {
  const Outcome Result = Screen_Of(SHIFT_PROBE, {{Positive_Prompt, "256"},
                                                 {Logical_Prompt, "15"},
                                                 {Positive_Prompt, "2147483649"},
                                                 {Logical_Prompt, "4294967295"},
                                                 {Positive_Prompt, "0"}});
  EXPECT_EQ(Result.Output,
            Positive_Prompt + "256\n\n" + Shift_Results_For_256 + "\n" + Logical_Prompt + "15\n" +
                Logical_Results_For_256_And_15 + "\n" + Positive_Prompt + "2147483649\n\n" +
                Shift_Results(2, 1073741824, 3, 3221225472, 3221225472) + "\n" + Logical_Prompt +
                "4294967295\n" + Logical_Results(2147483649, 4294967295, 2147483646) + "\n" +
                Positive_Prompt + "0\n\n");
  EXPECT_EQ(Result.Exit_Status, 0);
}

// Each manual page's dialogue, typed at a terminal, gives the screen that the page shows.
TEST(Terminal, Each_Manual_Page_Shows_The_Screen_Of_Its_Dialogue) {
  for (const Manual_Page& Page : Manual_Pages()) {
    SCOPED_TRACE(Page.Source);
    const std::string Dialogue = Dialogue_Shown_In(Page);
    const Dialogue_Steps Steps = Steps_In(Dialogue, Page);
    ASSERT_FALSE(Steps.empty()) << "no dialogue shown";
    const Outcome Result = Screen_Of(Page.Program.c_str(), Steps);
    EXPECT_EQ(Result.Output, Dialogue);
    EXPECT_EQ(Result.Exit_Status, 0);
  }
}

// Each dialogue that a document shows at a terminal (`$ shift_probe`, the screen, the shell's
// next `$`), typed there, gives that screen, the line end that closes the run included.
TEST(Terminal, Each_Document_Shows_The_Screen_Of_Its_Terminal_Dialogues) {
  int Dialogues = 0;
  for (const std::string& Document : Markdown_Documents()) {
    for (const Shell_Session& Session : Shell_Sessions_In(Document)) {
      if (!At_A_Terminal(Session)) continue;
      SCOPED_TRACE(Document + ": $ " + Session.Command);
      ++Dialogues;
      for (const Manual_Page& Page : Manual_Pages()) {
        if (Page.Program_Name != Session.Command) continue;
        const Outcome Result = Screen_Of(Page.Program.c_str(), Steps_In(Session.Screen, Page));
        EXPECT_EQ(Result.Output + "$\n", Session.Screen);
        EXPECT_EQ(Result.Exit_Status, 0);
      }
    }
  }
  EXPECT_GT(Dialogues, 0) << "no document shows a dialogue at a terminal";
}

// One press of the end-of-input key sends what was typed, a second ends the input: the
// literal is then taken, however many looks at the next character it still has to make.
TEST(Terminal, A_Typed_Literal_Is_Taken_At_The_Second_End_Of_Input_Key) {
  Terminal_Session Session(DISPATCH_PROBE);
  for (const auto& [Prompt, Literal] :
       {std::pair{P1, std::string("3")}, std::pair{P2, std::string("16#7#")}}) {
    ASSERT_TRUE(Session.Wait_For(Prompt));
    Session.Type(Literal + End_Of_Input_Key);
    Session.Type(End_Of_Input_Key);
  }
  const Outcome Result = Session.Finish();
  EXPECT_EQ(Result.Output, P1 + "3\n" + P2 + "16#7#\n");
  EXPECT_EQ(Result.Exit_Status, 0);
}

}  // namespace
