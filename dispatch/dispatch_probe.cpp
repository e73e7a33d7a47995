// dispatch_probe: asks for two positions among six objects of the class pair and shows
// which body of `Process` the first object's class chooses.
#include <console/lifecycle.h>
#include <console/number_io.h>
#include <console/text_output.h>

#include "double_tagged_type.h"

namespace {

using namespace Double_Tagged_Type;
using Console::Integer;

void Dispatch_Probe() {
  T1_Class<1, 6> Data{{New_T1(), New_T2(), New_T1(), New_T2(), New_T1(), New_T2()}};
  Integer Input_1 = 0;
  Integer Input_2 = 0;

  for (;;) {
    Console::Put("Enter First Integer Value:  ");
    Console::Get(Input_1);
    if (Input_1 < 1 || Input_1 > 6) break;
    Console::New_Line();

    Console::Put("Enter Second Integer Value:  ");
    Console::Get(Input_2);
    if (Input_2 < 1 || Input_2 > 6) break;

    const T1_Reference First = Data(Input_1);
    const T1_Reference Second = Data(Input_2);
    if (First == nullptr || Second == nullptr) Console::Raise_Here(Console::CONSTRAINT_ERROR);
    First->Process(*Second);
    Console::New_Line();
  }
}

}  // namespace

int main(int Argument_Count, char** Arguments) {
  Console::Run_Program(Argument_Count, Arguments,
                       {&Double_Tagged_Type::Elaborate, &Dispatch_Probe});
}
