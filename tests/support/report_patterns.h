// The texts that the programs write: prompts, and the reports of their failures as
// regular expressions over standard error.
#pragma once

#include <string>

namespace Test_Support {

// Prompts and result lines are plain text to compare or wait for, while failures are regular
// expressions that Report frames and the constants narrow to the source file expected to raise
// them. Positive_Prompt holds unescaped parentheses, so it would not match itself if used as a
// pattern.
inline const std::string First_Prompt = "Enter First Integer Value:  ";
inline const std::string Second_Prompt = "Enter Second Integer Value:  ";
inline const std::string D1_Text = "Concrete = D1;  Classwide = D2";
inline const std::string D2_Text = "Concrete = D2;  Classwide = D1";

inline const std::string Positive_Prompt = "Enter a Positive value (Zero to Quit): ";
inline const std::string Logical_Prompt = "Enter an unsigned number for logical ops: ";

// Both arguments go in as pattern text, so a literal dot must arrive already escaped.
inline std::string Report(const std::string& Full_Name, const std::string& Message_Pattern) {
  return "\nraised " + Full_Name + " : " + Message_Pattern + "\n";
}

// Line digits only; each user puts the file name and the colon before it.
inline const std::string Place = "[0-9]+";
// Declaration_File is pattern text too: given a\.cpp, the result matches "number_io.cpp:12
// instantiated at a.cpp:7" between the frame of Report.
inline std::string Data_Error_Converted(const std::string& Declaration_File) {
  return Report("CORE\\.IO_EXCEPTIONS\\.DATA_ERROR",
                "number_io\\.cpp:" + Place + " instantiated at " + Declaration_File + ":" + Place);
}
inline const std::string Data_Error_End_Check =
    Report("CORE\\.IO_EXCEPTIONS\\.DATA_ERROR", "number_io\\.cpp:" + Place);
inline const std::string Data_Error_Buffer =
    Report("CORE\\.IO_EXCEPTIONS\\.DATA_ERROR", "literal_gather\\.cpp:" + Place);
inline const std::string End_Error =
    Report("CORE\\.IO_EXCEPTIONS\\.END_ERROR", "literal_gather\\.cpp:" + Place);
inline const std::string Device_Error_Read =
    Report("CORE\\.IO_EXCEPTIONS\\.DEVICE_ERROR", "literal_gather\\.cpp:" + Place);
inline const std::string Device_Error_Write =
    Report("CORE\\.IO_EXCEPTIONS\\.DEVICE_ERROR", "text_output\\.cpp:" + Place);

}  // namespace Test_Support
