// shift_probe: shows the one-bit shifts and rotations of a number, and its and, or and xor
// with a second one.
#include <console/lifecycle.h>
#include <console/number_io.h>
#include <console/text_output.h>

#include <array>
#include <string_view>

#include "bit_operations.h"

namespace {

using Console::Unsigned_32;

// Prompts for a number in a loop, runs it through two constant tables of operations and prints
// each result in decimal beside its label. The first table works on the number and an amount of 1;
// the second combines the number with another one read in between. Each row carries its function,
// its label and the line ends that follow its result, so the loops hold no case of their own.
// Entering zero ends the run.
constinit Console::Number_IO<Unsigned_32> Unsigned_IO;

struct Shift_Row {
  Unsigned_32 (*Operation)(Unsigned_32 Value, int Amount);
  std::string_view Label;
  long Line_Ends;
};

// The last row asks for two line ends, which leaves a blank line before the second prompt.
constexpr std::array<Shift_Row, 5> Shift_Rows{{
    {&Bit_Operations::Shift_Left, "Result after Shift_Left Operation:             ", 1},
    {&Bit_Operations::Shift_Right, "Result after Shift_Right Operation:            ", 1},
    {&Bit_Operations::Rotate_Left, "Result after Rotate_Left Operation:            ", 1},
    {&Bit_Operations::Rotate_Right, "Result after Rotate_Right Operation:           ", 1},
    {&Bit_Operations::Shift_Right_Arithmetic, "Result after Shift_Right_Arithmetic Operation: ", 2},
}};

struct Logical_Row {
  Unsigned_32 (*Operation)(Unsigned_32 Left, Unsigned_32 Right);
  std::string_view Label;
  long Line_Ends;
};

// The lambdas capture nothing, so they convert to the plain function pointers of the row. For 12
// and 10 the rows give 8, 14 and 6.
constexpr std::array<Logical_Row, 3> Logical_Rows{{
    {[](Unsigned_32 Left, Unsigned_32 Right) { return Left & Right; },
     "Result after Number and Logical_Op_Value:  ", 1},
    {[](Unsigned_32 Left, Unsigned_32 Right) { return Left | Right; },
     "Result after Number or Logical_Op_Value:   ", 1},
    {[](Unsigned_32 Left, Unsigned_32 Right) { return Left ^ Right; },
     "Result after Number xor Logical_Op_Value:  ", 2},
}};

// Runs at compile time only: a label of another length stops the build, which keeps the results of
// a table in one column.
constexpr bool All_Labels_Are(auto Rows, std::size_t Length) {
  for (const auto& Row : Rows) {
    if (Row.Label.size() != Length) return false;
  }
  return true;
}
static_assert(All_Labels_Are(Shift_Rows, 47) && All_Labels_Are(Logical_Rows, 43));

void Shift_Probe() {
  // The largest value, 4294967295, has ten digits, so this width leaves one place to spare.
  Unsigned_IO.Default_Width = 11;
  Unsigned_IO.Default_Base = 10;
  Unsigned_32 Number = 256;
  Unsigned_32 Unsigned_Result;
  Unsigned_32 Logical_Op_Value;

  for (;;) {
    Console::Put("Enter a Positive value (Zero to Quit): ");
    Unsigned_IO.Get(Number);
    if (Number < 1) break;
    Console::New_Line();

    for (const Shift_Row& Row : Shift_Rows) {
      // For 256 the rows give 512, 128, 512, 128 and 128. The rotations and the arithmetic shift
      // differ from the plain shifts only when a set bit leaves at an end or bit 31 is set.
      Unsigned_Result = Row.Operation(Number, 1);
      Console::Put(Row.Label);
      Unsigned_IO.Put(Unsigned_Result, Unsigned_IO.Default_Width, Unsigned_IO.Default_Base);
      Console::New_Line(Row.Line_Ends);
    }

    Console::Put("Enter an unsigned number for logical ops: ");
    Unsigned_IO.Get(Logical_Op_Value);
    for (const Logical_Row& Row : Logical_Rows) {
      Unsigned_Result = Row.Operation(Number, Logical_Op_Value);
      Console::Put(Row.Label);
      Unsigned_IO.Put(Unsigned_Result, Unsigned_IO.Default_Width, Unsigned_IO.Default_Base);
      Console::New_Line(Row.Line_Ends);
    }
  }
}

}  // namespace

int main(int Argument_Count, char** Arguments) {
  Console::Run_Program(Argument_Count, Arguments, {nullptr, &Shift_Probe});
}
