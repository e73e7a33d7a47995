// Fuzzes the image builder against a plain evaluation of its rule: the digits of the item
// in the base (upper-case letters, "B#...#" unless the base is 10), blanks in front up to
// the width, nothing ever cut.
//
// Input layout: four bytes of the item, one of the width, one of the base (2..16).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "output/unsigned_image.h"

namespace {

std::string Expected_Image(std::uint32_t Item, int Width, int Base) {
  std::string Digits;
  std::uint64_t Rest = Item;
  do {
    Digits.insert(Digits.begin(), "0123456789ABCDEF"[Rest % static_cast<std::uint64_t>(Base)]);
    Rest /= static_cast<std::uint64_t>(Base);
  } while (Rest != 0);
  if (Base != 10) Digits = std::to_string(Base) + "#" + Digits + "#";
  if (static_cast<int>(Digits.size()) < Width) {
    Digits.insert(0, static_cast<std::size_t>(Width) - Digits.size(), ' ');
  }
  return Digits;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  if (Size < 6) return 0;
  const std::uint32_t Item = Data[0] | std::uint32_t{Data[1]} << 8 | std::uint32_t{Data[2]} << 16 |
                             std::uint32_t{Data[3]} << 24;
  const int Width = Data[4];
  const int Base = 2 + Data[5] % 15;
  char Image[Console::Max_Image_Length];
  const std::string_view Built = Console::Build_Unsigned_Image(Item, Width, Base, Image);
  if (Built != Expected_Image(Item, Width, Base)) {
    (void)std::fprintf(stderr, "image of %u, width %d, base %d: \"%.*s\"\n", Item, Width, Base,
                       static_cast<int>(Built.size()), Built.data());
    std::abort();
  }
  return 0;
}
