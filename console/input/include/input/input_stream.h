// A buffered character stream with one character of put-back, over a replaceable source of
// bytes. A character costs a compare and a load; the source is asked only when the buffer
// is empty.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/byte_streams.h"

namespace Console {

class Input_Stream {
 public:
  /// What `Next` returns besides a character 0..255.
  static constexpr int End_Of_Input = -1;
  static constexpr int Read_Error = -2;

  explicit constexpr Input_Stream(Byte_Source& Source) : Source_(&Source) {}
  Input_Stream(const Input_Stream&) = delete;
  Input_Stream& operator=(const Input_Stream&) = delete;

  /// The next character, or `End_Of_Input` or `Read_Error`. End of input holds until
  /// `Start_Item`: a terminal answers each request with one end of input, and a person
  /// expects one to end the literal being typed, not each look at the next character.
  int Next() { return Position_ < Count_ ? Buffer_[Position_++] : Refill_And_Next(); }

  /// Begins the reading of an item: the next `Next` at the end of the buffer asks the source
  /// again, also after an end of input.
  void Start_Item() { End_Held_ = false; }

  /// Makes the character that `Next` returned last the next one again. Allowed once after
  /// each `Next` that returned a character, and then it cannot fail: that character is
  /// always still in the buffer, just before the position, since a refill hands out the
  /// first byte it read.
  void Put_Back() { --Position_; }

  /// The characters read ahead and not yet taken, for a reader that looks at several at once.
  std::string_view Buffered() const {
    return std::string_view(reinterpret_cast<const char*>(Buffer_) + Position_, Count_ - Position_);
  }

  /// Takes `Count` of the `Buffered` characters, as `Count` calls of `Next` would; the last
  /// of them can then be put back.
  void Take_Buffered(std::size_t Count) { Position_ += Count; }

  /// Hands the bytes read ahead and never used back to the source (put-back included).
  void Give_Back_Unread() {
    Source_->Give_Back(Count_ - Position_);
    Count_ = Position_;
  }

 private:
  int Refill_And_Next();

  static constexpr std::size_t Capacity = 4096;
  Byte_Source* Source_;
  std::size_t Position_ = 0;
  std::size_t Count_ = 0;
  bool End_Held_ = false;
  unsigned char Buffer_[Capacity] = {};
};

}  // namespace Console
