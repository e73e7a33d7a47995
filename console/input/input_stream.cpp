// The slow path of the buffered input stream.
#include "input/input_stream.h"

namespace Console {

int Input_Stream::Refill_And_Next() {
  if (End_Held_) return End_Of_Input;
  const long Result = Source_->Read(Buffer_, Capacity);
  Position_ = 0;
  if (Result <= 0) {
    Count_ = 0;
    End_Held_ = Result == 0;
    return Result == 0 ? End_Of_Input : Read_Error;
  }
  Count_ = static_cast<std::size_t>(Result);
  return Buffer_[Position_++];
}

}  // namespace Console
