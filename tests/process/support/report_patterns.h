// The texts that the programs write: prompts, a pass of each dialogue, and the reports of
// their failures as regular expressions over standard error.
#pragma once

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "program_run.h"

namespace Test_Support {

inline const std::string First_Prompt = "Enter First Integer Value:  ";
inline const std::string Second_Prompt = "Enter Second Integer Value:  ";
inline const std::string D1_Text = "Concrete = D1;  Classwide = D2";
inline const std::string D2_Text = "Concrete = D2;  Classwide = D1";

inline const std::string Positive_Prompt = "Enter a Positive value (Zero to Quit): ";
inline const std::string Logical_Prompt = "Enter an unsigned number for logical ops: ";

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

/// The report line of a number that the reader cannot evaluate, exactly as each program writes
/// it (the documents show these).
inline const std::string Shift_Data_Error_Line =
    "raised CORE.IO_EXCEPTIONS.DATA_ERROR : number_get.cpp:57 instantiated at shift_probe.cpp:16";
inline const std::string Dispatch_Data_Error_Line =
    "raised CORE.IO_EXCEPTIONS.DATA_ERROR : number_get.cpp:57 instantiated at integer_io.cpp:9";

/// What `shift_probe` writes for one pass with the answers 5 and 6, the next prompt included.
inline const std::string Shift_Pass_For_5_And_6 =
    "\n"
    "Result after Shift_Left Operation:                      10\n"
    "Result after Shift_Right Operation:                      2\n"
    "Result after Rotate_Left Operation:                     10\n"
    "Result after Rotate_Right Operation:            2147483650\n"
    "Result after Shift_Right_Arithmetic Operation:           2\n"
    "\n" +
    Logical_Prompt +
    "Result after Number and Logical_Op_Value:            4\n"
    "Result after Number or Logical_Op_Value:             7\n"
    "Result after Number xor Logical_Op_Value:            3\n"
    "\n" +
    Positive_Prompt;

/// What an integer division by zero ends with on this processor, as the build found it by
/// running a probe (PROBES_DIVISION_REPORT): the report of the divide-by-zero row where the
/// processor traps or its division helper does (32-bit ARM, through the runtime's own
/// helper); "unhandled signal" where it arrives as a breakpoint (mips' trap instruction
/// under qemu-user); nothing where division by zero gives a number, and the program goes on
/// to its normal end.
inline const std::string Division_By_Zero_Report =
    std::string(PROBES_DIVISION_REPORT).empty() ? "" : "\n" PROBES_DIVISION_REPORT "\n";

/// The worked example: the results of one pass with the answers 256 and 15.
inline const std::string Shift_Results_For_256 =
    "Result after Shift_Left Operation:                     512\n"
    "Result after Shift_Right Operation:                    128\n"
    "Result after Rotate_Left Operation:                    512\n"
    "Result after Rotate_Right Operation:                   128\n"
    "Result after Shift_Right_Arithmetic Operation:         128\n";
inline const std::string Logical_Results_For_256_And_15 =
    "Result after Number and Logical_Op_Value:            0\n"
    "Result after Number or Logical_Op_Value:           271\n"
    "Result after Number xor Logical_Op_Value:          271\n";

/// A run that ended with a report matching `Pattern` and exit status 1.
inline void Expect_Report(const Outcome& Result, const std::string& Pattern) {
  EXPECT_TRUE(std::regex_match(Result.Error, std::regex(Pattern))) << Result.Error;
  EXPECT_EQ(Result.Exit_Status, 1);
}

}  // namespace Test_Support
