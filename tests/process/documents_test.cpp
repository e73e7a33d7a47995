// What the README, the documents and the manual pages show, held to what the programs and
// the sources are.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/document_reading.h"
#include "support/program_run.h"
#include "support/report_patterns.h"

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

// The manual page shows the report of a value too large for shift_probe.
TEST(Documents, Show_The_Report_That_Shift_Probe_Writes) {
  Invocation Call(SHIFT_PROBE);
  Call.Input = "4294967296\n";
  const Outcome Result = Run_To_End(Call);
  EXPECT_EQ(Result.Error,
            Report_Shown_In("bitops/shift_probe.1", ".B raised CORE.IO_EXCEPTIONS.DATA_ERROR"));
}

// A report line shows as the program prints it at any width: the page's rendered text, at 80
// columns as man shows it at such a terminal, neither breaks, hyphenates nor pads it.
TEST(Documents, A_Rendered_Manual_Page_Shows_The_Report_Line_Whole) {
  if (On_Windows) GTEST_SKIP() << "the pages are rendered by groff, which a Windows build lacks";
  Invocation Which("/bin/sh", {"-c", "command -v groff"});
  Which.Host_Program = true;
  if (Run_To_End(Which).Exit_Status != 0) GTEST_SKIP() << "no groff here to render the page";
  Invocation Render(
      "/bin/sh", {"-c", "groff -man -rLL=80n -Tascii -P-cbou '" + std::string(PROBES_SOURCE_DIR) +
                            "/bitops/shift_probe.1'"});
  Render.Host_Program = true;
  const Outcome Rendered = Run_To_End(Render);
  ASSERT_EQ(Rendered.Exit_Status, 0) << Rendered.Error;
  EXPECT_NE(Rendered.Output.find(" " + Shift_Data_Error_Line + "\n"), std::string::npos)
      << Rendered.Output;
}

// The failure kinds that the public header offers, each with its printed name, are the ones
// that the library's guide and its manual page list: a kind added or renamed there without
// its documents fails here.
TEST(Documents, List_Every_Failure_Kind_That_The_Header_Offers) {
  const std::string Header = Source_File("console/failures/public/console/failure_kinds.h");
  const std::regex Declared(R"re(inline constexpr Failure_Kind ([A-Z_]+)\{"([A-Z_.]+)"\};)re");
  std::map<std::string, std::string> Offered;
  for (auto Each = std::sregex_iterator(Header.begin(), Header.end(), Declared);
       Each != std::sregex_iterator(); ++Each) {
    Offered[(*Each)[1]] = (*Each)[2];
  }
  ASSERT_FALSE(Offered.empty()) << "the header declares no kind";

  const std::string Guide = Source_File("docs/library.md");
  const std::regex Row(R"(\n\| `([A-Z_]+)` \| `([A-Z_.]+)` \| [^\n]+ \|)");
  std::map<std::string, std::string> Listed;
  for (auto Each = std::sregex_iterator(Guide.begin(), Guide.end(), Row);
       Each != std::sregex_iterator(); ++Each) {
    Listed[(*Each)[1]] = (*Each)[2];
  }
  EXPECT_EQ(Listed, Offered) << "docs/library.md's table of the failure kinds";

  const std::string Page = Source_File("console/console.3");
  const std::string Section = Page.substr(Page.find(".SS Failure kinds"));
  const std::regex Entry(
      R"(\n\.TP\n\.B ([A-Z_]+)\n(?:\(printed\n)?(?:\.RB \( |\.BR )?([A-Z_.]+)?)");
  std::map<std::string, std::string> Paged;
  for (auto Each = std::sregex_iterator(Section.begin(), Section.end(), Entry);
       Each != std::sregex_iterator(); ++Each) {
    const std::string Printed = (*Each)[2];
    Paged[(*Each)[1]] = Printed.starts_with("CORE.") ? Printed : (*Each)[1].str();
  }
  EXPECT_EQ(Paged, Offered) << "console(3)'s list of the failure kinds";
}

// Each manual page's NAME section is one line, as whatis and lintian read it:
// "PROGRAM \- what it does".
TEST(Documents, Each_Manual_Page_Names_Its_Program_For_Whatis) {
  for (const Manual_Page& Page : Manual_Pages()) {
    SCOPED_TRACE(Page.Source);
    std::istringstream Text(Source_File(Page.Source));
    std::string Line;
    while (std::getline(Text, Line) && Line != ".SH NAME") {
    }
    ASSERT_TRUE(std::getline(Text, Line)) << "no NAME section";
    EXPECT_TRUE(Line.starts_with(Page.Program_Name + " \\- ")) << Line;
    ASSERT_TRUE(std::getline(Text, Line));
    EXPECT_TRUE(Line.starts_with(".SH ")) << "the name takes more than a line: " << Line;
  }
}

// The complete program that the library's guide lists is the one that the consumer test
// builds.
TEST(Documents, List_The_Example_Program_As_It_Is) {
  const std::string Name = "tests/consumer/echo_number.cpp";
  const std::string Guide = Source_File("docs/library.md");
  const std::string Heading = "A complete program (`" + Name + "`):\n\n";
  const std::size_t Start = Guide.find(Heading);
  ASSERT_NE(Start, std::string::npos) << "the library's guide lists no " << Name;
  std::istringstream Listing(Guide.substr(Start + Heading.size()));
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

// A screen as the documents show it: each line without its trailing blanks (a prompt ends
// in blanks that a reader does not see).
std::string Without_Trailing_Blanks(const std::string& Screen) {
  std::istringstream Lines(Screen);
  std::string Shown;
  for (std::string Line; std::getline(Lines, Line);) {
    Line.erase(Line.find_last_not_of(' ') + 1);
    Shown += Line + "\n";
  }
  return Shown;
}

// The shell script of a session, standard error on the screen with standard output, in a
// folder of its own for the files that a session writes. The programs are those of an
// installed prefix when PROBES_INSTALLED_PROGRAMS names its bin/ folder (the install test
// does), first on PATH as the README has a user put them; otherwise this build's, first on
// PATH under their installed names (through the emulator in a cross build), so that a
// command such as prlimit finds them as it would the installed ones.
std::string Session_Script(const std::string& Command) {
  std::string Script =
      "work=$(mktemp -d) || exit 1\ntrap 'rm -rf \"$work\"' EXIT\ncd \"$work\" || exit 1\n";
  if (const char* Installed = std::getenv("PROBES_INSTALLED_PROGRAMS")) {
    Script += "PATH='" + std::string(Installed) + "':\"$PATH\"\n";
  } else {
    const std::pair<std::string, std::string> Programs[] = {{"dispatch_probe", DISPATCH_PROBE},
                                                            {"shift_probe", SHIFT_PROBE}};
    Script += "mkdir bin\n";
    for (const auto& [Name, Path] : Programs) {
      Script += "cat > bin/" + Name + " <<'PROGRAM'\n#!/bin/sh\nexec " + Program_Emulator + " '" +
                Path + "' \"$@\"\nPROGRAM\nchmod +x bin/" + Name + "\n";
    }
    Script += "PATH=\"$work/bin:$PATH\"\n";
  }
  return Script + "export PATH\nexec 2>&1\n" + Command + "\n";
}

// Every shell session of the README and the documents, run as shown, writes what it shows:
// the prompts, the reports, the exit statuses that it prints.
TEST(Documents, Each_Shell_Session_Shows_What_The_Programs_Write) {
  if (On_Windows) GTEST_SKIP() << "the documents show sessions of a POSIX shell";
  int Sessions = 0;
  for (const std::string& Document : Markdown_Documents()) {
    for (const Shell_Session& Session : Shell_Sessions_In(Document)) {
      if (At_A_Terminal(Session)) continue;  // typed at a pseudo-terminal: the terminal tests
      SCOPED_TRACE(Document + ": $ " + Session.Command);
      ++Sessions;
      Invocation Call("/bin/sh", {"-c", Session_Script(Session.Command)});
      Call.Host_Program = true;
      const Outcome Result = Run_To_End(Call);
      EXPECT_EQ(Without_Trailing_Blanks(Result.Output), Without_Trailing_Blanks(Session.Screen));
    }
  }
  EXPECT_GT(Sessions, 0) << "no document shows a session";
}

// A figure in the documents says which command printed it, and that command is in the
// sources: a paragraph that dates a figure ("... 2026-12-25 at a565cba") starts with
// "Printed by `COMMAND`".
TEST(Documents, Each_Figure_Names_The_Command_That_Prints_It) {
  const std::regex Dated(R"(\b20\d\d-\d\d-\d\d at [0-9a-f]{7}\b)");
  const std::regex Printed_By(R"(^Printed by `([^`]+)`)");
  const std::regex Script(R"((?:^|\s)((?:tests|\.ci)/[\w./-]+))");
  for (const std::string& Document : Markdown_Documents()) {
    std::istringstream Text(Source_File(Document) + "\n");
    std::string Paragraph;
    for (std::string Line; std::getline(Text, Line);) {
      if (!Line.empty()) {
        Paragraph += (Paragraph.empty() ? "" : " ") + Line;
        continue;
      }
      if (std::regex_search(Paragraph, Dated)) {
        SCOPED_TRACE(Document + ": " + Paragraph.substr(0, 120));
        std::smatch Command;
        EXPECT_TRUE(std::regex_search(Paragraph, Command, Printed_By))
            << "a figure without its command";
        const std::string Words = Command.empty() ? "" : Command[1].str();
        std::smatch Path;
        if (std::regex_search(Words, Path, Script)) {
          EXPECT_FALSE(Source_File(Path[1]).empty()) << Path[1] << " is not in the sources";
        } else {
          ADD_FAILURE() << "the command runs no script of ours: " << Words;
        }
      }
      Paragraph.clear();
    }
  }
}

// Every link between the documents leads to a file of the sources.
TEST(Documents, Each_Link_Leads_To_A_File_Of_The_Sources) {
  const std::regex Link(R"(\]\(([^)#:]+)(#[^)]*)?\))");
  for (const std::string& Document : Markdown_Documents()) {
    const std::string Text = Source_File(Document);
    ASSERT_FALSE(Text.empty()) << Document << " is not in the sources";
    const std::string Folder =
        Document.find('/') == std::string::npos ? "" : Document.substr(0, Document.rfind('/') + 1);
    for (std::sregex_iterator At(Text.begin(), Text.end(), Link), End; At != End; ++At) {
      const std::string Target = Folder + (*At)[1].str();
      EXPECT_FALSE(Source_File(Target).empty()) << Document << " links to " << Target;
    }
  }
}

}  // namespace
