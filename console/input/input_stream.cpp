// The slow path of the buffered input stream.
#include "input/input_stream.h"

namespace Console {

int Input_Stream::Refill_And_Next() {
  if (End_Held_) return End_Of_Input;
  const long Result = Source_->Read(Buffer_, Capacity);
  Position_ = 0;
  if (Result == Read_End_Of_Input || Result == Read_Failed) {
    Count_ = 0;
    End_Held_ = Result == Read_End_Of_Input;
    return End_Held_ ? End_Of_Input : Read_Error;
  }
  Count_ = static_cast<std::size_t>(Result);
  return Buffer_[Position_++];
}

}  // namespace Console
