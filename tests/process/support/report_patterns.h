// The reports of the programs' failures as regular expressions over standard error, and how
// a test expects one.
#pragma once

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "program_run.h"
#include "program_texts.h"

namespace Test_Support {

inline std::string Report(const std::string& Full_Name, const std::string& Message_Pattern) {
  return "\nraised " + Full_Name + " : " + Message_Pattern + "\n";
}

// A place in the sources: a file name, a colon and a line.
inline const std::string Place = R"([A-Za-z0-9_]+\.cpp:[0-9]+)";
// The checks of the output operations are inline, so that their place may be a header.
inline const std::string Output_Place = R"([A-Za-z0-9_]+\.(cpp|h):[0-9]+)";

/// A rejected literal: the reader's conversion, " instantiated at ", and the place where
/// the reader for the type is declared (any place when `Declaration_File` is empty).
inline std::string Data_Error_Converted(const std::string& Declaration_File = "") {
  const std::string Declaration = Declaration_File.empty() ? Place : Declaration_File + ":[0-9]+";
  return Report("CORE\\.IO_EXCEPTIONS\\.DATA_ERROR", Place + " instantiated at " + Declaration);
}
inline const std::string Data_Error_At_Place = Report("CORE\\.IO_EXCEPTIONS\\.DATA_ERROR", Place);
inline const std::string End_Error = Report("CORE\\.IO_EXCEPTIONS\\.END_ERROR", Place);
inline const std::string Device_Error = Report("CORE\\.IO_EXCEPTIONS\\.DEVICE_ERROR", Output_Place);

/// What an integer division by zero ends with on this processor, as the build found it by
/// running a probe (PROBES_DIVISION_REPORT): the report of the divide-by-zero row where the
/// processor traps or its division helper does (32-bit ARM, through the runtime's own
/// helper); "unhandled signal" where it arrives as a breakpoint (mips' trap instruction
/// under qemu-user); nothing where division by zero gives a number, and the program goes on
/// to its normal end.
inline const std::string Division_By_Zero_Report =
    std::string(PROBES_DIVISION_REPORT).empty() ? "" : "\n" PROBES_DIVISION_REPORT "\n";

/// A run that ended with a report matching `Pattern` and exit status 1.
inline void Expect_Report(const Outcome& Result, const std::string& Pattern) {
  EXPECT_TRUE(std::regex_match(Result.Error, std::regex(Pattern))) << Result.Error;
  EXPECT_EQ(Result.Exit_Status, 1);
}

}  // namespace Test_Support
