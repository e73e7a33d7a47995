// The images of unsigned numbers, over widths and bases.
#include "output/unsigned_image.h"

#include <gtest/gtest.h>

#include <string>

#include "support/failure_assertions.h"

namespace {

using Console::Build_Unsigned_Image;
using Console::Max_Image_Length;

// Checks the text of unsigned numbers for a given width and base. Image_Of has the image built in
// a local buffer and copies it into a string before the buffer goes. One test compares that string
// with the expected blanks and digits, the other expects a failure for arguments out of range.
std::string Image_Of(Console::Unsigned_32 Item, Console::Field Width, Console::Number_Base Base) {
  char Image[Max_Image_Length];
  return std::string(Build_Unsigned_Image(Item, Width, Base, Image));
}

TEST(Unsigned_Image, Right_Aligns_Digits_And_Based_Numerals) {
  struct Case {
    Console::Unsigned_32 Item;
    Console::Field Width;
    Console::Number_Base Base;
    std::size_t Blanks;
    std::string Digits;
  };
  // The width is a minimum and counts the base and both # marks: 16#FF# has 6 characters, so width
  // 11 puts 5 blanks before it, while 123 in width 2 is not cut. Base 10 has no marks.
  const Case Cases[] = {
      {0, 11, 10, 10, "0"},
      {256, 11, 10, 8, "256"},
      {512, 11, 10, 8, "512"},
      {4294967295, 11, 10, 1, "4294967295"},
      {0, 0, 10, 0, "0"},
      {4294967295, 0, 10, 0, "4294967295"},
      {123, 2, 10, 0, "123"},
      {123, 4, 10, 1, "123"},
      {255, 0, 16, 0, "16#FF#"},
      {255, 11, 16, 5, "16#FF#"},
      {4294967295, 11, 16, 0, "16#FFFFFFFF#"},
      {5, 0, 2, 0, "2#101#"},
      {0, 0, 2, 0, "2#0#"},
      {10, 6, 8, 1, "8#12#"},
      {35, 0, 12, 0, "12#2B#"},
      {4294967295, 11, 2, 0, "2#" + std::string(32, '1') + "#"},
      {7, 255, 9, 251, "9#7#"},
      {4294967295, 0, 13, 0, "13#535A79888#"},
  };
  for (const Case& Each : Cases) {
    SCOPED_TRACE(std::to_string(Each.Item) + " width " + std::to_string(Each.Width) + " base " +
                 std::to_string(Each.Base));
    EXPECT_EQ(Image_Of(Each.Item, Each.Width, Each.Base),
              std::string(Each.Blanks, ' ') + Each.Digits);
  }
}

TEST(Unsigned_Image, Refuses_A_Width_Or_Base_Outside_Its_Type) {
  // Each row breaks one limit and keeps the other value valid: widths run from 0 to 255, bases
  // from 2 to 16.
  const struct {
    Console::Field Width;
    Console::Number_Base Base;
  } Cases[] = {{-1, 10}, {256, 10}, {0, 1}, {0, 17}};
  for (const auto& Each : Cases) {
    EXPECT_TRUE(Test_Support::Raises([&] { Image_Of(1, Each.Width, Each.Base); },
                                     Console::CONSTRAINT_ERROR, R"(unsigned_image\.h:[0-9]+)"))
        << "width " << Each.Width << " base " << Each.Base;
  }
}

}  // namespace
