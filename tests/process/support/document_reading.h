// What the README, the documents and the manual pages show, read from the sources: the
// dialogue of each manual page, the answers typed in it, the example commands, and the shell
// sessions of the Markdown documents.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Test_Support {

/// A file of the sources, whole; empty if it cannot be read.
std::string Source_File(const std::string& Name);

/// A program's manual page and the prompts of its dialogue.
struct Manual_Page {
  std::string Source;  // the page's path in the sources
  std::string Program_Name;
  std::string Program;  // the path of the program as built
  std::vector<std::string> Prompts;
};

/// The manual page of each program.
std::vector<Manual_Page> Manual_Pages();

/// The dialogue that `Page` shows at a terminal, line by line as the screen shows it: what
/// stands between the shell's `$ PROGRAM` and its next `$` (a marker text where the page
/// does not frame it so).
std::string Dialogue_Shown_In(const Manual_Page& Page);

/// Each prompt of `Dialogue` and what the person types at it: the rest of its line.
using Dialogue_Steps = std::vector<std::pair<std::string, std::string>>;
Dialogue_Steps Steps_In(const std::string& Dialogue, const Manual_Page& Page);

/// `Dialogue` as the program writes it when its answers come from a file or a pipe: each
/// answer and its line end, which at a terminal are the terminal's echo, left out.
std::string Without_Echo(const std::string& Dialogue, const Manual_Page& Page);

/// The commands in the EXAMPLES section of `Page`, as a shell reads them.
std::vector<std::string> Examples_In(const Manual_Page& Page);

/// The Markdown documents for readers: the README and every page of docs/.
std::vector<std::string> Markdown_Documents();

/// A shell session that a Markdown document shows in a code block: a line `$ COMMAND`, then
/// what the screen shows (standard output and standard error together), up to the next `$`
/// line or the end of the block, without its trailing empty lines.
struct Shell_Session {
  std::string Command;
  std::string Screen;
};
std::vector<Shell_Session> Shell_Sessions_In(const std::string& Document);

/// Whether `Session` is a program started alone at a terminal (`$ shift_probe`): a dialogue
/// typed at its prompts, up to the shell's next `$`.
bool At_A_Terminal(const Shell_Session& Session);

}  // namespace Test_Support
