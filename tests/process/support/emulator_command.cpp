// The emulator's command line, as the build names it. POSIX only.
#include "emulator_command.h"

#include "program_run.h"

namespace Test_Support::Posix {

namespace {

// The words of the emulator's command, which start a program built for another processor
// (none for a native build), kept for the life of the test program.
const std::vector<std::string>& Emulator_Words() {
  static const std::vector<std::string> Words = [] {
    std::vector<std::string> Split;
    std::string Word;
    for (const char* Character = Program_Emulator;; ++Character) {
      if (*Character == ' ' || *Character == '\0') {
        if (!Word.empty()) Split.push_back(Word);
        Word.clear();
        if (*Character == '\0') break;
      } else {
        Word.push_back(*Character);
      }
    }
    return Split;
  }();
  return Words;
}

}  // namespace

std::vector<char*> Command_Line(const std::string& Program,
                                const std::vector<std::string>& Program_Arguments,
                                bool Host_Program) {
  std::vector<char*> Arguments;
  if (!Host_Program) {
    for (const auto& Word : Emulator_Words()) Arguments.push_back(const_cast<char*>(Word.c_str()));
  }
  Arguments.push_back(const_cast<char*>(Program.c_str()));
  for (const auto& Argument : Program_Arguments)
    Arguments.push_back(const_cast<char*>(Argument.c_str()));
  Arguments.push_back(nullptr);
  return Arguments;
}

void Drop_Emulator_Signal_Line(std::string& Error) {
  if (!Under_Emulator) return;
  const std::size_t Start = Error.find("qemu: uncaught target signal ");
  if (Start == std::string::npos) return;
  const std::size_t End = Error.find('\n', Start);
  Error.erase(Start, End == std::string::npos ? std::string::npos : End + 1 - Start);
}

}  // namespace Test_Support::Posix
