// What the README and the manual pages show, held to what the programs and the sources are.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/document_reading.h"
#include "support/program_run.h"

namespace {

using namespace Test_Support;

// The report that a document shows on the first line that starts with `Lead`.
std::string Report_Shown_In(const std::string& Document, const std::string& Lead) {
  std::istringstream Text(Source_File(Document));
  for (std::string Line; std::getline(Text, Line);) {
    if (!Line.starts_with(Lead)) continue;
    std::string Report(1, '\n');
    Report.append(Line, Line.find("raised "));
    Report.push_back('\n');
    return Report;
  }
  return "(no report in " + Document + ")";
}

// The README and the manual page show the report of a value too large for shift_probe.
TEST(Documents, Show_The_Report_That_Shift_Probe_Writes) {
  Invocation Call(SHIFT_PROBE);
  Call.Input = "4294967296\n";
  const Outcome Result = Run_To_End(Call);
  EXPECT_EQ(Result.Error, Report_Shown_In("README.md", "    raised CORE.IO_EXCEPTIONS.DATA_ERROR"));
  EXPECT_EQ(Result.Error,
            Report_Shown_In("bitops/shift_probe.1", ".B raised CORE.IO_EXCEPTIONS.DATA_ERROR"));
}

// The complete program that the README lists is the one that the consumer test builds.
TEST(Documents, List_The_Example_Program_As_It_Is) {
  const std::string Name = "tests/consumer/echo_number.cpp";
  const std::string Readme = Source_File("README.md");
  const std::string Heading = "A complete program (`" + Name + "`):\n\n";
  const std::size_t Start = Readme.find(Heading);
  ASSERT_NE(Start, std::string::npos) << "the README lists no " << Name;
  std::istringstream Listing(Readme.substr(Start + Heading.size()));
  std::string Shown;
  for (std::string Line; std::getline(Listing, Line);) {
    if (!Line.empty() && !Line.starts_with("    ")) break;
    Shown += (Line.empty() ? Line : Line.substr(4)) + "\n";
  }
  while (Shown.ends_with("\n\n")) Shown.pop_back();
  EXPECT_EQ(Shown, Source_File(Name));
}

// `printf 'TEXT'` as the shell runs it: what it writes.
std::string Printed(const std::string& Format) {
  std::string Text;
  for (std::size_t At = 0; At < Format.size(); ++At) {
    if (Format[At] == '\\' && At + 1 < Format.size() && Format[At + 1] == 'n') {
      Text += '\n';
      ++At;
    } else {
      Text += Format[At];
    }
  }
  return Text;
}

const Manual_Page* Page_Of(const std::vector<Manual_Page>& Pages, const std::string& Name) {
  for (const Manual_Page& Page : Pages) {
    if (Page.Program_Name == Name) return &Page;
  }
  return nullptr;
}

// What a person types in a dialogue, as lines of an answers file.
std::string Answer_Lines(const Manual_Page& Page) {
  std::string Text;
  for (const auto& [Prompt, Answer] : Steps_In(Dialogue_Shown_In(Page), Page)) {
    Text += Answer + "\n";
  }
  return Text;
}

// Each example of a manual page, run as the shell would run it, writes the page's dialogue
// without the terminal's echo: answers from a pipe, and two programs sharing one answers file
// (which holds the answers of both pages' dialogues, in the order of the command).
TEST(Documents, Each_Manual_Example_Writes_The_Dialogue_Shown) {
  const std::vector<Manual_Page> Pages = Manual_Pages();
  const std::regex Piped(R"(printf '([^']*)' \| (\w+))");
  const std::regex Shared(R"(\{ (\w+); (\w+); \} < answers\.txt)");
  int Examples = 0;
  for (const Manual_Page& Page : Pages) {
    for (const std::string& Example : Examples_In(Page)) {
      SCOPED_TRACE(Page.Source + ": " + Example);
      ++Examples;
      std::smatch Parts;
      if (std::regex_match(Example, Parts, Piped) && Page_Of(Pages, Parts[2])) {
        const Manual_Page& Run = *Page_Of(Pages, Parts[2]);
        Invocation Call = Through_Pipe(Run.Program);
        Call.Input = Printed(Parts[1]);
        const Outcome Result = Run_To_End(Call);
        EXPECT_EQ(Result.Output, Without_Echo(Dialogue_Shown_In(Run), Run));
        EXPECT_EQ(Result.Error, "");
        EXPECT_EQ(Result.Exit_Status, 0);
      } else if (std::regex_match(Example, Parts, Shared) && Page_Of(Pages, Parts[1]) &&
                 Page_Of(Pages, Parts[2])) {
        const Manual_Page* Runs[] = {Page_Of(Pages, Parts[1]), Page_Of(Pages, Parts[2])};
        std::string Answers;
        for (const Manual_Page* Run : Runs) {
          Answers += Answer_Lines(*Run);
        }
        const Answers_File File(Answers);
        for (const Manual_Page* Run : Runs) {
          Invocation Call = Reading(File, Run->Program);
          const Outcome Result = Run_To_End(Call);
          EXPECT_EQ(Result.Output, Without_Echo(Dialogue_Shown_In(*Run), *Run));
          EXPECT_EQ(Result.Exit_Status, 0) << Result.Error;
        }
      } else {
        ADD_FAILURE() << "an example that this test does not know how to run";
      }
    }
  }
  EXPECT_EQ(Examples, 4);
}

// The README's example of a memory limit that refuses every allocation.
TEST(Documents, The_Memory_Limit_Example_Reports_As_Shown) {
  const std::string Readme = Source_File("README.md");
  const std::regex Example(R"(`VORN_MEMORY_LIMIT=(\w*) (\w+)` reports\s+`([^`]+)`)");
  std::smatch Parts;
  ASSERT_TRUE(std::regex_search(Readme, Parts, Example)) << "the README shows no such example";
  const std::vector<Manual_Page> Pages = Manual_Pages();
  const Manual_Page* Page = Page_Of(Pages, Parts[2]);
  ASSERT_NE(Page, nullptr) << Parts[2];
  Invocation Call(Page->Program);
  Call.Environment["VORN_MEMORY_LIMIT"] = Parts[1];
  const Outcome Result = Run_To_End(Call);
  EXPECT_EQ(Result.Output, "");
  EXPECT_EQ(Result.Error, "\n" + Parts[3].str() + "\n");
  EXPECT_EQ(Result.Exit_Status, 1);
}

}  // namespace
