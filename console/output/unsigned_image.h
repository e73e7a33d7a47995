// The image of an unsigned number: decimal digits, or a based numeral such as 16#FF#,
// right-aligned in a field. The decimal image is built inline, the based numeral out of
// line.
#pragma once

#include <console/failure.h>
#include <console/number_types.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace Console {

/// The longest image: a field of 255 columns.
inline constexpr std::size_t Max_Image_Length = Field_Last;

/// Builds the image of `Item` at the end of `Image` and returns it: the digits in `Base`
/// (a based numeral "B#digits#" unless `Base` is 10, digits above 9 upper case), with
/// blanks in front up to `Width` columns; a longer image is never cut. Raises
/// CONSTRAINT_ERROR for a `Width` outside 0..255 or a `Base` outside 2..16.
inline std::string_view Build_Unsigned_Image(Unsigned_32 Item, Field Width, Number_Base Base,
                                             char (&Image)[Max_Image_Length]);

// End of the interface.

namespace Image_Internal {

// The decimal digits of 0 to 99, two by two.
inline constexpr char Digit_Pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";
static_assert(sizeof Digit_Pairs == 2 * 100 + 1);

inline constexpr char Sixteen_Blanks[16] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                            ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};

// Base 2 of 4294967295 with its marks: "2#", 32 digits, "#".
inline constexpr std::size_t Max_Digits_Part = 35;
static_assert(Max_Image_Length >= Max_Digits_Part + sizeof Sixteen_Blanks);

// Writes the decimal digits of `Value` backwards, ending just before `End`; returns where
// they start. A constant divisor lets the compiler multiply instead of divide.
inline char* Decimal_Digits(Unsigned_32 Value, char* End) {
  while (Value >= 100) {
    const Unsigned_32 Pair = 2 * (Value % 100);
    Value /= 100;
    *--End = Digit_Pairs[Pair + 1];
    *--End = Digit_Pairs[Pair];
  }
  if (Value >= 10) {
    const std::size_t Pair = 2 * std::size_t{Value};
    *--End = Digit_Pairs[Pair + 1];
    *--End = Digit_Pairs[Pair];
  } else {
    *--End = static_cast<char>('0' + Value);
  }
  return End;
}

// Writes the based numeral of `Item` in `Base` (2..16 but 10) backwards, ending just before
// `End`; returns where it starts.
char* Based_Numeral(Unsigned_32 Item, Number_Base Base, char* End);

}  // namespace Image_Internal

inline std::string_view Build_Unsigned_Image(Unsigned_32 Item, Field Width, Number_Base Base,
                                             char (&Image)[Max_Image_Length]) {
  using namespace Image_Internal;
  if (static_cast<unsigned>(Width) > Field_Last) Raise_Here(CONSTRAINT_ERROR);
  if (static_cast<unsigned>(Base - Number_Base_First) > Number_Base_Last - Number_Base_First) {
    Raise_Here(CONSTRAINT_ERROR);
  }

  char* const End = Image + Max_Image_Length;
  char* First = Base == 10 ? Decimal_Digits(Item, End) : Based_Numeral(Item, Base, End);

  const auto Digits_Length = static_cast<std::size_t>(End - First);
  const auto Field_Width = static_cast<std::size_t>(Width);
  if (Digits_Length < Field_Width) {
    const std::size_t Blanks = Field_Width - Digits_Length;
    // A field of up to 16 blanks takes one fixed store; the room in front is always there.
    if (Blanks <= sizeof Sixteen_Blanks) {
      std::memcpy(First - sizeof Sixteen_Blanks, Sixteen_Blanks, sizeof Sixteen_Blanks);
    } else {
      std::memset(First - Blanks, ' ', Blanks);
    }
    First -= Blanks;
  }
  return std::string_view(First, static_cast<std::size_t>(End - First));
}

}  // namespace Console
