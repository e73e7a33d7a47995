// The based numerals of unsigned numbers, built from the last digit backwards.
#include "unsigned_image.h"

#include <string_view>

namespace Console::Image_Internal {
namespace {

constexpr std::string_view Digit_Characters = "0123456789ABCDEF";
static_assert(Digit_Characters.size() == Number_Base_Last);

}  // namespace

char* Based_Numeral(Unsigned_32 Item, Number_Base Base, char* End) {
  char* First = End;
  *--First = '#';
  const auto Radix = static_cast<Unsigned_32>(Base);
  Unsigned_32 Rest = Item;
  do {
    *--First = Digit_Characters[Rest % Radix];
    Rest /= Radix;
  } while (Rest != 0);
  *--First = '#';
  return Decimal_Digits(Radix, First);
}

}  // namespace Console::Image_Internal
