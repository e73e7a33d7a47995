// A byte source over a string for the input stream: it can hand out its bytes in small
// pieces and report a read error after a given count.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "input/input_file.h"
#include "input/input_stream.h"

namespace Test_Support {

class String_Source final : public Console::Byte_Source {
 public:
  explicit String_Source(std::string Content, std::size_t Piece_Size = 4096,
                         std::size_t Fail_After = std::string::npos)
      : Content_(std::move(Content)), Piece_Size_(Piece_Size), Fail_After_(Fail_After) {}

  void Give_Back(std::size_t Unread) override { Given_Back += Unread; }

  long Read(unsigned char* Buffer, std::size_t Capacity) override {
    if (Position_ >= Fail_After_) return Console::Read_Failed;
    const std::size_t Count =
        std::min({Capacity, Piece_Size_, Content_.size() - Position_, Fail_After_ - Position_});
    std::memcpy(Buffer, Content_.data() + Position_, Count);
    Position_ += Count;
    return static_cast<long>(Count);
  }

  std::size_t Given_Back = 0;  // what the stream handed back at its end
  std::size_t Delivered() const { return Position_; }

 private:
  std::string Content_;
  std::size_t Piece_Size_;
  std::size_t Fail_After_;
  std::size_t Position_ = 0;
};

/// What a reader is told of the file under it: a regular disk file, whose form feeds are page
/// marks and whose unread input is given back, or anything else (a pipe, a terminal).
enum class Standard_Input_As { Pipe, Regular_File };

/// An open input file over a string, as the readers meet standard input: the source, the
/// buffered stream over it and the file. The source hands out pieces of `Piece_Size` bytes
/// and fails its reads from `Fail_After` on.
struct String_Input {
  explicit String_Input(std::string Content, Standard_Input_As As = Standard_Input_As::Pipe,
                        std::size_t Piece_Size = 4096, std::size_t Fail_After = std::string::npos)
      : Source(std::move(Content), Piece_Size, Fail_After),
        File{Stream, As == Standard_Input_As::Regular_File, true} {}
  String_Input(const String_Input&) = delete;
  String_Input& operator=(const String_Input&) = delete;

  String_Source Source;
  Console::Input_Stream Stream{Source};
  Console::Input_File File;
};

/// What a stream still holds: every character up to end of input.
inline std::string Remaining(Console::Input_Stream& Stream) {
  std::string Rest;
  for (int Character; (Character = Stream.Next()) >= 0;)
    Rest.push_back(static_cast<char>(Character));
  return Rest;
}

}  // namespace Test_Support
