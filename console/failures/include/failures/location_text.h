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

/// `Path`, as the compiler hands it over, without its directory: what follows the last "/"
/// or "\". Walked once.
constexpr std::string_view Simple_File_Name(const char* Path) {
  const char* Name = Path;
  const char* End = Path;
  for (; *End != '\0'; ++End) {
    if (*End == '/' || *End == '\\') Name = End + 1;
  }
  return std::string_view(Name, static_cast<std::size_t>(End - Name));
}

}  // namespace Console
