// The texts that the programs write, each held here once: prompts, result lines, a pass of
// each dialogue and the report lines that the documents show. The build scripts of the tests
// read the prompts from here too.
#pragma once

#include <string>

namespace Test_Support {

inline const std::string First_Prompt = "Enter First Integer Value:  ";
inline const std::string Second_Prompt = "Enter Second Integer Value:  ";
inline const std::string D1_Text = "Concrete = D1;  Classwide = D2";
inline const std::string D2_Text = "Concrete = D2;  Classwide = D1";

inline const std::string Positive_Prompt = "Enter a Positive value (Zero to Quit): ";
inline const std::string Logical_Prompt = "Enter an unsigned number for logical ops: ";

/// The report line of a number that the reader cannot evaluate, exactly as each program writes
/// it (the documents show these).
inline const std::string Shift_Data_Error_Line =
    "raised CORE.IO_EXCEPTIONS.DATA_ERROR : number_get.cpp:57 instantiated at shift_probe.cpp:16";
inline const std::string Dispatch_Data_Error_Line =
    "raised CORE.IO_EXCEPTIONS.DATA_ERROR : number_get.cpp:57 instantiated at integer_io.cpp:9";

/// A number as shift_probe writes it: right-aligned in 11 columns.
inline std::string Right_Aligned(unsigned long long Value) {
  const std::string Digits = std::to_string(Value);
  return std::string(11 - Digits.size(), ' ') + Digits;
}

/// shift_probe's five result lines for one number, and its three for two, as it writes them
/// (without the empty line that ends each block).
inline std::string Shift_Results(unsigned long long Left, unsigned long long Right,
                                 unsigned long long Rotated_Left, unsigned long long Rotated_Right,
                                 unsigned long long Arithmetic) {
  return "Result after Shift_Left Operation:             " + Right_Aligned(Left) + "\n" +
         "Result after Shift_Right Operation:            " + Right_Aligned(Right) + "\n" +
         "Result after Rotate_Left Operation:            " + Right_Aligned(Rotated_Left) + "\n" +
         "Result after Rotate_Right Operation:           " + Right_Aligned(Rotated_Right) + "\n" +
         "Result after Shift_Right_Arithmetic Operation: " + Right_Aligned(Arithmetic) + "\n";
}
inline std::string Logical_Results(unsigned long long And, unsigned long long Or,
                                   unsigned long long Xor) {
  return "Result after Number and Logical_Op_Value:  " + Right_Aligned(And) + "\n" +
         "Result after Number or Logical_Op_Value:   " + Right_Aligned(Or) + "\n" +
         "Result after Number xor Logical_Op_Value:  " + Right_Aligned(Xor) + "\n";
}

/// What `shift_probe` writes for one pass with the answers 5 and 6, the next prompt included.
/// (Put together from the left: mingw-w64's g++ 12 warns of an overlap that is not there
/// when a literal is put in front of a string made on the spot.)
inline const std::string Shift_Pass_For_5_And_6 =
    std::string("\n").append(Shift_Results(10, 2, 10, 2147483650, 2)).append("\n") +
    Logical_Prompt + Logical_Results(4, 7, 3) + "\n" + Positive_Prompt;

/// The worked example: the results of one pass with the answers 256 and 15.
inline const std::string Shift_Results_For_256 = Shift_Results(512, 128, 512, 128, 128);
inline const std::string Logical_Results_For_256_And_15 = Logical_Results(0, 271, 271);

}  // namespace Test_Support
