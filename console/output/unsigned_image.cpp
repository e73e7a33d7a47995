// Builds the images of unsigned numbers, from the last digit backwards.
#include "unsigned_image.h"

#include <console/failure.h>

#include <algorithm>
#include <string_view>

namespace Console {
namespace {

constexpr std::string_view Digit_Characters = "0123456789ABCDEF";
static_assert(Digit_Characters.size() == Number_Base_Last);

// Base 2 of 4294967295 with its marks: "2#", 32 digits, "#".
constexpr std::size_t Max_Digits_Part = 35;

}  // namespace

std::size_t Build_Unsigned_Image(Unsigned_32 Item, Field Width, Number_Base Base,
                                 char (&Image)[Max_Image_Length]) {
  if (Width < 0 || Width > Field_Last) Raise_Here(CONSTRAINT_ERROR);
  if (Base < Number_Base_First || Base > Number_Base_Last) Raise_Here(CONSTRAINT_ERROR);

  char Digits[Max_Digits_Part];
  std::size_t First = Max_Digits_Part;
  const bool Based = Base != 10;
  if (Based) Digits[--First] = '#';
  Unsigned_32 Rest = Item;
  do {
    Digits[--First] = Digit_Characters[Rest % static_cast<Unsigned_32>(Base)];
    Rest /= static_cast<Unsigned_32>(Base);
  } while (Rest != 0);
  if (Based) {
    Digits[--First] = '#';
    for (auto Base_Rest = static_cast<std::size_t>(Base); Base_Rest != 0; Base_Rest /= 10) {
      Digits[--First] = Digit_Characters[Base_Rest % 10];
    }
  }

  const std::size_t Digits_Length = Max_Digits_Part - First;
  const auto Field_Width = static_cast<std::size_t>(Width);
  const std::size_t Blanks = Digits_Length < Field_Width ? Field_Width - Digits_Length : 0;
  std::fill_n(Image, Blanks, ' ');
  std::copy_n(Digits + First, Digits_Length, Image + Blanks);
  return Blanks + Digits_Length;
}

}  // namespace Console
