// Location texts and the raising operations that carry messages.
#include "failures/location_text.h"

#include <gtest/gtest.h>

#include <string>

#include "support/failure_assertions.h"

namespace {

// Checks the text built from a file name and a line, and the messages that raised failures carry.
// Location builds the text in a local buffer and copies it into a string before the buffer goes;
// the table test compares that string with the expected one. The raising test runs each operation
// through Raises, which matches the whole message.
std::string Location(const std::string& File, long Line) {
  char Text[Console::Max_Message_Length];
  return std::string(Text, Console::Build_Location_Text(File, Line, Text));
}

TEST(Location_Text, Appends_The_Line_Only_When_It_Fits_In_200) {
  struct Case {
    std::string File;
    long Line;
    std::string Expected;
  };
  // With ":7", 197 characters become 199 and fit, and 198 become exactly 200 and still fit. With
  // ":123", 198 would become 202, so the name stands alone; a name of 250 is cut to 200.
  const std::string Name_197(197, 'a');
  const std::string Name_198(198, 'b');
  const std::string Name_250(250, 'c');
  const Case Cases[] = {
      {"number_scan.cpp", 25, "number_scan.cpp:25"},
      {"x.cpp", 1000000, "x.cpp:1000000"},
      {"x.cpp", 1, "x.cpp:1"},
      {"x.cpp", 0, "x.cpp"},
      {"x.cpp", -3, "x.cpp"},
      {Name_197, 7, Name_197 + ":7"},
      {Name_198, 123, Name_198},
      {Name_198, 9, Name_198 + ":9"},
      {Name_250, 1, std::string(200, 'c')},
      {"", 5, ":5"},
  };
  for (const Case& Each : Cases) {
    EXPECT_EQ(Location(Each.File, Each.Line), Each.Expected)
        << Each.File.size() << "-character name, line " << Each.Line;
  }
}

TEST(Location_Text, Simple_File_Name_Drops_Every_Directory) {
  static_assert(Console::Simple_File_Name("/a/b/c.cpp") == "c.cpp");
  static_assert(Console::Simple_File_Name("C:\\a\\c.cpp") == "c.cpp");
  static_assert(Console::Simple_File_Name("c.cpp") == "c.cpp");
}

TEST(Raising, Messages_Keep_200_Characters_And_Places_Name_The_Caller) {
  const std::string Long_Message(250, 'm');
  EXPECT_TRUE(
      Test_Support::Raises([&] { Console::Raise_Exception(Console::PROGRAM_ERROR, Long_Message); },
                           Console::PROGRAM_ERROR, std::string(200, 'm')));
  // The pattern leaves just the line open: the place must be in this file, where Raise_Here is
  // called.
  EXPECT_TRUE(Test_Support::Raises([] { Console::Raise_Here(Console::DATA_ERROR); },
                                   Console::DATA_ERROR, R"(location_text_test\.cpp:[0-9]+)"));
  EXPECT_TRUE(Test_Support::Raises([] { Console::Raise_Storage_Error("f.cpp", 12); },
                                   Console::STORAGE_ERROR, "f.cpp:12"));
}

}  // namespace
