// Messages joined from pieces, within the room of a failure's message.
#pragma once

#include <console/failure.h>

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <string_view>

namespace Console {

/// Writes into `Message` what fits of `Pieces`, one after the other: a message keeps its
/// first `Capacity` characters (a failure's, Max_Message_Length), and nothing is written
/// past them. Returns the length.
template <std::size_t Capacity>
std::size_t Join_Message(std::initializer_list<std::string_view> Pieces,
                         char (&Message)[Capacity]) {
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
