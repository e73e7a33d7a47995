// Builds the "file:line" texts that failures raised by checks carry.
#include "failures/location_text.h"

#include <algorithm>
#include <cstring>

namespace Console {

std::size_t Build_Location_Text(std::string_view File, long Line,
                                char (&Text)[Max_Message_Length]) {
  std::size_t Length = std::min(File.size(), Max_Message_Length);
  std::memcpy(Text, File.data(), Length);
  if (Line <= 0) return Length;

  // Room enough: the largest 64-bit long has 19 digits.
  char Digits[20];
  std::size_t Digit_Count = 0;
  // Digits come out lowest first, 42 as '2' then '4', so the copy below runs backwards.
  for (unsigned long Rest = static_cast<unsigned long>(Line); Rest != 0; Rest /= 10) {
    Digits[Digit_Count++] = static_cast<char>('0' + Rest % 10);
  }
  // All or nothing: after a 197-character name, 42 fits exactly but 123 is dropped with its colon.
  if (Length + 1 + Digit_Count > Max_Message_Length) return Length;
  Text[Length++] = ':';
  while (Digit_Count != 0) Text[Length++] = Digits[--Digit_Count];
  return Length;
}

}  // namespace Console
