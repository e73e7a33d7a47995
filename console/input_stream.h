// A buffered character stream with one character of put-back, over a replaceable source of
// bytes. A character costs a compare and a load; the source is asked only when the buffer
// is empty.
#pragma once

#include <cstddef>

namespace Console {

/// Where an `Input_Stream` gets its bytes.
class Byte_Source {
 public:
  /// Returns a positive count of bytes put into `Buffer`, 0 for end of input, or a negative
  /// value for a read error.
  virtual long Read(unsigned char* Buffer, std::size_t Capacity) = 0;

 protected:
  ~Byte_Source() = default;
};

class Input_Stream {
 public:
  /// What `Next` returns besides a character 0..255.
  static constexpr int End_Of_Input = -1;
  static constexpr int Read_Error = -2;

  explicit Input_Stream(Byte_Source& Source) : Source_(&Source) {}
  Input_Stream(const Input_Stream&) = delete;
  Input_Stream& operator=(const Input_Stream&) = delete;

  /// The next character, or `End_Of_Input` or `Read_Error`. End of input is not remembered:
  /// the next call asks the source again.
  int Next() { return Position_ < Count_ ? Buffer_[Position_++] : Refill_And_Next(); }

  /// Makes `Character`, the one `Next` returned last, the next one again. Returns false
  /// when the stream cannot take it back.
  bool Put_Back(int Character);

 private:
  int Refill_And_Next();

  static constexpr std::size_t Capacity = 4096;
  Byte_Source* Source_;
  std::size_t Position_ = 0;
  std::size_t Count_ = 0;
  unsigned char Buffer_[Capacity];
};

}  // namespace Console
