// Gathering a number literal from an input stream: blanks and line ends skipped in front,
// the literal's characters taken into a fixed buffer, the first character that cannot
// continue it left in the stream.
#pragma once

#include <console/number_types.h>

#include <cstddef>
#include <string_view>

#include "input/input_stream.h"

namespace Console {

/// The characters of one literal; it never holds more than the largest field width.
struct Literal_Buffer {
  char Text[Field_Last];
  std::size_t Length = 0;
  std::string_view View() const { return std::string_view(Text, Length); }
};

/// Discards line ends, blanks (space, tab) and, when `Page_Marks`, form feeds, and puts
/// back the first other character. Raises END_ERROR at end of input, DEVICE_ERROR for a
/// read error.
void Load_Skip(Input_Stream& Input, bool Page_Marks);

/// Takes an optional sign, a decimal numeral, a based part and an exponent part, as far as
/// the characters fit, into `Buffer`. Raises DATA_ERROR when a 256th character is to be
/// taken (it is lost), DEVICE_ERROR for a read error.
void Load_Literal(Input_Stream& Input, Literal_Buffer& Buffer);

}  // namespace Console
