// The texts that the programs write: prompts, and the reports of their failures as
// regular expressions over standard error.
#pragma once

#include <string>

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

/// A rejected literal: the reader's conversion, " instantiated at ", and the place where
/// the reader for the type is declared (any place when `Declaration_File` is empty).
inline std::string Data_Error_Converted(const std::string& Declaration_File = "") {
  const std::string Declaration = Declaration_File.empty() ? Place : Declaration_File + ":[0-9]+";
  return Report("CORE\\.IO_EXCEPTIONS\\.DATA_ERROR", Place + " instantiated at " + Declaration);
}
inline const std::string Data_Error_At_Place = Report("CORE\\.IO_EXCEPTIONS\\.DATA_ERROR", Place);
inline const std::string End_Error = Report("CORE\\.IO_EXCEPTIONS\\.END_ERROR", Place);
inline const std::string Device_Error = Report("CORE\\.IO_EXCEPTIONS\\.DEVICE_ERROR", Place);

}  // namespace Test_Support
