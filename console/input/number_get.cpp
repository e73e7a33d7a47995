// The generic reader of numbers: skip, gather, evaluate, check the end.
#include "number_get.h"

#include <console/failure.h>

#include <string_view>
#include <type_traits>

#include "failures/location_text.h"
#include "failures/message_text.h"
#include "literal_gather.h"
#include "number_scan.h"

namespace Console {
namespace {

// Raises DATA_ERROR with "conversion place instantiated at declaration place".
[[noreturn]] void Raise_Converted(const Source_Place& Conversion, const Source_Place& Declaration) {
  char Conversion_Text[Max_Message_Length];
  char Declaration_Text[Max_Message_Length];
  const std::size_t Conversion_Length =
      Build_Location_Text(Simple_File_Name(Conversion.File), Conversion.Line, Conversion_Text);
  const std::size_t Declaration_Length =
      Build_Location_Text(Simple_File_Name(Declaration.File), Declaration.Line, Declaration_Text);

  char Message[Max_Message_Length];
  const std::size_t Length =
      Join_Message({std::string_view(Conversion_Text, Conversion_Length), " instantiated at ",
                    std::string_view(Declaration_Text, Declaration_Length)},
                   Message);
  Raise_Exception(DATA_ERROR, std::string_view(Message, Length));
}

void Check_End_Of_Field(std::size_t Stop, std::size_t Length) {
  if (Stop != Length) Raise_Here(DATA_ERROR);
}

}  // namespace

template <typename Item_Type>
void Get_Number(Input_File& File, Item_Type& Item, const Source_Place& Declared_At) {
  if (!File.Open) Raise_Here(STATUS_ERROR);

  Literal_Buffer Buffer;
  File.Stream.Start_Item();
  Load_Skip(File.Stream, File.Regular_File);
  Load_Literal(File.Stream, Buffer);
  Scan_Result<Item_Type> Scanned;
  if constexpr (std::is_signed_v<Item_Type>) {
    Scanned = Scan_Integer(Buffer.View());
  } else {
    Scanned = Scan_Unsigned(Buffer.View());
  }
  // The conversion: an evaluation failure (a CONSTRAINT_ERROR of the evaluation) becomes
  // DATA_ERROR, placed here and where the reader was declared. Nothing else in a read can
  // fail with CONSTRAINT_ERROR.
  if (!Scanned.Valid) Raise_Converted({__builtin_FILE(), __builtin_LINE()}, Declared_At);
  Check_End_Of_Field(Scanned.Stop, Buffer.Length);
  Item = Scanned.Value;
}

template void Get_Number(Input_File&, Integer&, const Source_Place&);
template void Get_Number(Input_File&, Unsigned_32&, const Source_Place&);

template <typename Item_Type>
void Number_IO<Item_Type>::Get(Item_Type& Item) const {
  Get_Number(Standard_Input(), Item, Declared_At_);
}

template void Number_IO<Integer>::Get(Integer&) const;
template void Number_IO<Unsigned_32>::Get(Unsigned_32&) const;

}  // namespace Console
