// What the README and the manual pages show, held to what the programs and the sources are.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "support/program_run.h"

namespace {

using namespace Test_Support;

std::string Source_File(const std::string& Name) {
  std::ifstream File(std::string(PROBES_SOURCE_DIR) + "/" + Name, std::ios::binary);
  std::ostringstream Text;
  Text << File.rdbuf();
  return Text.str();
}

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

}  // namespace
