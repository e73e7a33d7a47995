/*
 * Scans roff pages and Markdown text line by line, with a few flags for the current section, and
 * picks out dialogues, commands and screens. Manual_Pages supplies the page sources and prompts
 * that the page functions take. Dialogue_Shown_In turns a page into plain text, which Steps_In and
 * Without_Echo then cut at the prompts. Source_File reads from disk at each call, and a file that
 * cannot be read is empty text, so a scan of it finds nothing instead of failing.
 */
#include "support/document_reading.h"

#include <fstream>
#include <sstream>
#include <string_view>

#include "support/program_texts.h"

namespace Test_Support {

namespace {

// The roff escapes that the manual pages use, as the reader sees them.
std::string Without_Roff_Escapes(const std::string& Line) {
  static const std::pair<std::string, std::string> Escapes[] = {
      {"\\(aq", "'"}, {"\\(rs", "\\"}, {"\\(lq", "\""}, {"\\(rq", "\""},
      {"\\-", "-"},   {"\\e", "\\"},   {"\\&", ""},
  };
  std::string Text;
  // At moves past a whole escape once it is replaced, so a replacement is not scanned again:
  // `\(rs(aq` becomes `\(aq`, not a quote.
  for (std::size_t At = 0; At < Line.size();) {
    bool Replaced = false;
    for (const auto& [Escape, Meaning] : Escapes) {
      if (Line.compare(At, Escape.size(), Escape) == 0) {
        Text += Meaning;
        At += Escape.size();
        Replaced = true;
        break;
      }
    }
    // An escape missing from the table stays as written, backslash included.
    if (!Replaced) Text += Line[At++];
  }
  return Text;
}

std::vector<std::string> Lines_Of(const std::string& Text) {
  std::vector<std::string> Lines;
  std::istringstream Stream(Text);
  // An empty line inside the text is kept, but a final line end adds none: "a\n\nb\n" gives "a",
  // "" and "b".
  for (std::string Line; std::getline(Stream, Line);) Lines.push_back(Line);
  return Lines;
}

// The prompt that `Line` starts with, or null.
const std::string* Prompt_Of(const std::string& Line, const Manual_Page& Page) {
  for (const std::string& Prompt : Page.Prompts) {
    // The first match in the page's order wins. The pointer leads into Page.Prompts, so it is
    // valid only as long as Page is.
    if (Line.starts_with(Prompt)) return &Prompt;
  }
  return nullptr;
}

}  // namespace

std::string Source_File(const std::string& Name) {
  std::ifstream File(std::string(PROBES_SOURCE_DIR) + "/" + Name, std::ios::binary);
  std::ostringstream Text;
  Text << File.rdbuf();
  return Text.str();
}

std::vector<Manual_Page> Manual_Pages() {
  return {
      {"bitops/shift_probe.1", "shift_probe", SHIFT_PROBE, {Positive_Prompt, Logical_Prompt}},
      {"dispatch/dispatch_probe.1",
       "dispatch_probe",
       DISPATCH_PROBE,
       {First_Prompt, Second_Prompt}},
  };
}

std::string Dialogue_Shown_In(const Manual_Page& Page) {
  std::vector<std::string> Shown;
  bool After_Lead = false;
  bool Inside = false;
  for (const std::string& Line : Lines_Of(Source_File(Page.Source))) {
    // The lead sentence must match exactly; an `.nf` block before it is passed over.
    if (Line == "At a terminal the dialogue reads:") {
      After_Lead = true;
    } else if (After_Lead && Line == ".nf") {
      Inside = true;
    } else if (Inside && Line == ".fi") {
      break;
    } else if (Inside) {
      Shown.push_back(Without_Roff_Escapes(Line));
    }
  }
  // The shell's prompts frame the program's screen, so that its closing line end shows.
  if (Shown.size() < 2 || Shown.front() != "$ " + Page.Program_Name || Shown.back() != "$") {
    return "(no dialogue framed by `$ " + Page.Program_Name + "` and `$`)\n";
  }
  std::string Dialogue;
  // The two framing lines are left out; with nothing between them the dialogue is empty.
  for (std::size_t Index = 1; Index + 1 < Shown.size(); ++Index) Dialogue += Shown[Index] + "\n";
  return Dialogue;
}

Dialogue_Steps Steps_In(const std::string& Dialogue, const Manual_Page& Page) {
  Dialogue_Steps Steps;
  for (const std::string& Line : Lines_Of(Dialogue)) {
    if (const std::string* Prompt = Prompt_Of(Line, Page)) {
      Steps.emplace_back(*Prompt, Line.substr(Prompt->size()));
    }
  }
  return Steps;
}

std::string Without_Echo(const std::string& Dialogue, const Manual_Page& Page) {
  std::string Written;
  for (const std::string& Line : Lines_Of(Dialogue)) {
    const std::string* Prompt = Prompt_Of(Line, Page);
    // A prompt gets no line end, so the next line joins it: with prompt "P", the lines "P5" and
    // "R" give "PR\n".
    Written += Prompt ? *Prompt : Line + "\n";
  }
  return Written;
}

std::vector<std::string> Examples_In(const Manual_Page& Page) {
  std::vector<std::string> Examples;
  bool Inside = false;
  for (const std::string& Line : Lines_Of(Source_File(Page.Source))) {
    if (Line.starts_with(".SH")) {
      Inside = Line == ".SH EXAMPLES";
    } else if (Inside && Line.starts_with(".B ")) {
      std::string Command = Line.substr(3);
      // The size test keeps a lone quote from counting as both the opening and the closing one.
      if (Command.size() >= 2 && Command.front() == '"' && Command.back() == '"') {
        Command = Command.substr(1, Command.size() - 2);
      }
      // Escapes are resolved after the outer quotes are gone, so a quote that an escape stands for
      // is not stripped as roff quoting.
      Examples.push_back(Without_Roff_Escapes(Command));
    }
  }
  return Examples;
}

std::vector<std::string> Markdown_Documents() {
  return {"README.md",           "docs/design.md",     "docs/library.md", "docs/packaging.md",
          "docs/performance.md", "docs/processors.md", "docs/testing.md"};
}

bool At_A_Terminal(const Shell_Session& Session) {
  for (const Manual_Page& Page : Manual_Pages()) {
    if (Session.Command == Page.Program_Name) return true;
  }
  return false;
}

std::vector<Shell_Session> Shell_Sessions_In(const std::string& Document) {
  std::vector<Shell_Session> Sessions;
  std::size_t Indent = 0;
  bool Inside = false;
  std::string Pending_Empty_Lines;  // kept until a line of the screen follows them
  for (const std::string& Line : Lines_Of(Source_File(Document))) {
    const std::size_t Dollar = Line.find_first_not_of(' ');
    // Four spaces mark a code block: "    $ shift_probe" sets Indent to 4 and Command to
    // "shift_probe".
    if (Dollar != std::string::npos && Dollar >= 4 && Line.compare(Dollar, 2, "$ ") == 0) {
      Sessions.push_back({Line.substr(Dollar + 2), ""});
      Indent = Dollar;
      Inside = true;
      Pending_Empty_Lines.clear();
    } else if (Inside && Line.empty()) {
      Pending_Empty_Lines += "\n";
    } else if (Inside && Line.starts_with(std::string(Indent, ' '))) {
      // Only the command's own indent is cut, so deeper indentation on the screen survives.
      Sessions.back().Screen += Pending_Empty_Lines + Line.substr(Indent) + "\n";
      Pending_Empty_Lines.clear();
    } else {
      Inside = false;
    }
  }
  return Sessions;
}

}  // namespace Test_Support
