// Location texts: "file:line", the message of a failure raised by a check.
#pragma once

#include <console/failure.h>

#include <cstddef>
#include <string_view>

namespace Console {

/// Writes into `Text` the characters of `File` (at most 200), then ":" and the decimal
/// digits of `Line` when `Line` is positive and they fit within 200 characters; otherwise
/// nothing is appended. Returns the length written.
std::size_t Build_Location_Text(std::string_view File, long Line, char (&Text)[Max_Message_Length]);

/// `Path` without its directory: what follows the last "/" or "\".
constexpr std::string_view Simple_File_Name(std::string_view Path) {
  // remove_prefix, not substr: substr's range check would bring in the C++ library's
  // exception classes for a position that is always in range.
  const std::size_t Last_Separator = Path.find_last_of("/\\");
  if (Last_Separator != std::string_view::npos) Path.remove_prefix(Last_Separator + 1);
  return Path;
}

}  // namespace Console
