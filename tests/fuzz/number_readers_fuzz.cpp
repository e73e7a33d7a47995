// Fuzzes both number readers over arbitrary bytes, fed through the same byte-source
// interface as standard input in pieces of any size with a read error at any point, and
// holds them to the literal model: the outcome and its message, the value, what stays in
// the input, and the item left untouched on failure.
//
// Input layout: byte 0 the piece size, byte 1 the switches (page marks, a read error),
// bytes 2 and 3 the position of the read error; the rest is what standard input holds.
#include <console/failure.h>
#include <console/number_io.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <type_traits>

#include "input/number_get.h"
#include "literal_model.h"
#include "support/string_source.h"

namespace {

using Literal_Model::Outcome;

[[noreturn]] void Mismatch(const std::string& What, const std::string& Input) {
  (void)std::fprintf(stderr, "mismatch: %s\ninput (%zu bytes): \"%s\"\n", What.c_str(),
                     Input.size(), Input.c_str());
  std::abort();
}

// The message each shared check raises, learnt once from inputs known to reach it.
struct Known_Messages {
  std::string End_Check, Buffer, End_Of_Input, Device_Error;
};

std::string Message_Of(const std::string& Text, std::size_t Fail_After = std::string::npos) {
  Test_Support::String_Input Input(Text, Test_Support::Standard_Input_As::Pipe, 4096, Fail_After);
  Console::Unsigned_32 Item = 0;
  try {
    Console::Get_Number(Input.File, Item, {"fuzz", 1});
  } catch (const Console::Failure& Raised) {
    return std::string(Console::Exception_Message(Raised.Record()));
  }
  std::abort();
}

const Known_Messages& Messages() {
  static const Known_Messages Known{Message_Of("1E"), Message_Of(std::string(256, '0')),
                                    Message_Of(""), Message_Of("1", 0)};
  return Known;
}

template <typename Item_Type>
void Check_Reads(const Literal_Model::Model_Input& Model, std::size_t Piece_Size) {
  constexpr bool Signed = std::is_signed_v<Item_Type>;
  Test_Support::String_Input Input(Model.Text,
                                   Model.Page_Marks ? Test_Support::Standard_Input_As::Regular_File
                                                    : Test_Support::Standard_Input_As::Pipe,
                                   Piece_Size, Model.Fail_At);
  const Console::Source_Place Declared_At{"declared_here.cpp", 7};
  std::size_t Position = 0;
  for (int Reads = 0; Reads < 4; ++Reads) {
    const Literal_Model::Read_Result Expected = Literal_Model::Read(Model, Position, Signed);
    constexpr Item_Type Untouched = static_cast<Item_Type>(0x5A5A5A5A);
    Item_Type Item = Untouched;
    try {
      Console::Get_Number(Input.File, Item, Declared_At);
      if (Expected.Ending != Outcome::Value) Mismatch("read succeeded", Model.Text);
      if (static_cast<std::int64_t>(Item) != Expected.Value) Mismatch("value", Model.Text);
    } catch (const Console::Failure& Raised) {
      if (Item != Untouched) Mismatch("item changed on failure", Model.Text);
      const std::string Message(Console::Exception_Message(Raised.Record()));
      const Known_Messages& Known = Messages();
      bool Agrees = false;
      switch (Expected.Ending) {
        case Outcome::Value:
          Mismatch("read failed: " + Message, Model.Text);
        case Outcome::Converted:
          Agrees = Raised.Is(Console::DATA_ERROR) &&
                   Message.ends_with(" instantiated at declared_here.cpp:7");
          break;
        case Outcome::End_Check:
          Agrees = Raised.Is(Console::DATA_ERROR) && Message == Known.End_Check;
          break;
        case Outcome::Buffer:
          Agrees = Raised.Is(Console::DATA_ERROR) && Message == Known.Buffer;
          break;
        case Outcome::End_Of_Input:
          Agrees = Raised.Is(Console::END_ERROR) && Message == Known.End_Of_Input;
          break;
        case Outcome::Device_Error:
          // The skip and the gathering each have their own place.
          Agrees = Raised.Is(Console::DEVICE_ERROR);
          break;
      }
      if (!Agrees) Mismatch("failure " + Message, Model.Text);
      if (Expected.Ending == Outcome::Device_Error || Expected.Ending == Outcome::End_Of_Input) {
        return;
      }
    }
    Position = Expected.Consumed;
  }
  // What stays: everything after the last read, up to the end or the read error.
  const std::size_t Available = std::min(Model.Text.size(), Model.Fail_At);
  const std::string Rest =
      Position <= Available ? Model.Text.substr(Position, Available - Position) : std::string();
  if (Test_Support::Remaining(Input.Stream) != Rest)
    Mismatch("what stays in the input", Model.Text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  if (Size < 4) return 0;
  const std::size_t Piece_Size = Data[0] >= 128 ? 4096 : Data[0] % 16 + 1;
  const bool Page_Marks = (Data[1] & 1) != 0;
  const bool Read_Error = (Data[1] & 2) != 0;
  const std::size_t Fail_At =
      Read_Error ? (Data[2] | std::size_t{Data[3]} << 8) : std::string::npos;
  const Literal_Model::Model_Input Model{
      std::string(reinterpret_cast<const char*>(Data) + 4, Size - 4), Fail_At, Page_Marks};
  Check_Reads<Console::Integer>(Model, Piece_Size);
  Check_Reads<Console::Unsigned_32>(Model, Piece_Size);
  return 0;
}
