// Messages joined from pieces, within the room of a failure's message.
#pragma once

#include <console/failure.h>

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <string_view>

namespace Console {

/// Writes into `Message` what fits of `Pieces`, one after the other: a message keeps its
/// first Max_Message_Length characters, and nothing is written past them. Returns the length.
inline std::size_t Join_Message(std::initializer_list<std::string_view> Pieces,
                                char (&Message)[Max_Message_Length]) {
  std::size_t Length = 0;
  for (const std::string_view Piece : Pieces) {
    const std::size_t Taken =
        Piece.size() < sizeof Message - Length ? Piece.size() : sizeof Message - Length;
    std::memcpy(Message + Length, Piece.data(), Taken);
    Length += Taken;
  }
  return Length;
}

}  // namespace Console
