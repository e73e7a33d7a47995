// Both programs as the process tests drive them alike: the first prompt, one pass of the
// dialogue and an answer that ends the run.
#pragma once

#include <string>

#include "program_run.h"
#include "report_patterns.h"

namespace Test_Support {

struct Program_Case {
  const char* Program;
  std::string Prompt;
  std::string Pass_Input;     // one pass of the dialogue
  std::string Pass_Output;    // what it writes after the prompt, up to the next one
  std::string Ending_Answer;  // an answer at the first prompt that ends the program
};

inline const Program_Case Both_Programs[] = {
    {DISPATCH_PROBE, First_Prompt, "3 4\n", "\n" + Second_Prompt + D1_Text + "\n", "9\n"},
    {SHIFT_PROBE, Positive_Prompt, "5 6\n",
     Shift_Pass_For_5_And_6.substr(0, Shift_Pass_For_5_And_6.size() - Positive_Prompt.size()),
     "0\n"},
};

}  // namespace Test_Support
