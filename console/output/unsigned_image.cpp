// Builds the images of unsigned numbers, from the last digit backwards, at the end of the
// caller's buffer.
#include "unsigned_image.h"

#include <console/failure.h>

#include <cstring>
#include <string_view>

namespace Console {
namespace {

constexpr std::string_view Digit_Characters = "0123456789ABCDEF";
static_assert(Digit_Characters.size() == Number_Base_Last);

// The decimal digits of 0 to 99, two by two.
constexpr char Digit_Pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";
static_assert(sizeof Digit_Pairs == 2 * 100 + 1);

constexpr char Sixteen_Blanks[16] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                     ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};

// Base 2 of 4294967295 with its marks: "2#", 32 digits, "#".
constexpr std::size_t Max_Digits_Part = 35;
static_assert(Max_Image_Length >= Max_Digits_Part + sizeof Sixteen_Blanks);

// Writes the decimal digits of `Value` backwards, ending just before `End`; returns where
// they start. A constant divisor lets the compiler multiply instead of divide.
char* Decimal_Digits(Unsigned_32 Value, char* End) {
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

}  // namespace

std::string_view Build_Unsigned_Image(Unsigned_32 Item, Field Width, Number_Base Base,
                                      char (&Image)[Max_Image_Length]) {
  if (Width < 0 || Width > Field_Last) Raise_Here(CONSTRAINT_ERROR);
  if (Base < Number_Base_First || Base > Number_Base_Last) Raise_Here(CONSTRAINT_ERROR);

  char* const End = Image + Max_Image_Length;
  char* First = End;
  if (Base == 10) {
    First = Decimal_Digits(Item, End);
  } else {
    *--First = '#';
    const auto Radix = static_cast<Unsigned_32>(Base);
    Unsigned_32 Rest = Item;
    do {
      *--First = Digit_Characters[Rest % Radix];
      Rest /= Radix;
    } while (Rest != 0);
    *--First = '#';
    First = Decimal_Digits(Radix, First);
  }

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
