// A straightforward model of one free-format read, written from the literal grammar alone
// and sharing no code with the runtime: skip, gather character by character, evaluate with
// wide arithmetic, check the end. The fuzz target holds the runtime to it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Literal_Model {

enum class Outcome { Value, Converted, End_Check, Buffer, End_Of_Input, Device_Error };

struct Read_Result {
  Outcome Ending = Outcome::Value;
  std::int64_t Value = 0;
  std::size_t Consumed = 0;  // characters taken from the input, including a lost one
};

/// The input as the reader sees it: `Text`, with a read error from position `Fail_At` on.
struct Model_Input {
  std::string Text;
  std::size_t Fail_At;
  bool Page_Marks;
};

/// One read of an `Integer` (`Signed`) or an `Unsigned_32` starting at `Position`.
Read_Result Read(const Model_Input& Input, std::size_t Position, bool Signed);

}  // namespace Literal_Model
