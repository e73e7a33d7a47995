// The number readers over every kind of literal, with what they leave in the input.
#include <console/number_io.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <regex>
#include <string>
#include <variant>

#include "failures/location_text.h"
#include "input/number_get.h"
#include "support/failure_assertions.h"
#include "support/string_source.h"

namespace {

using Console::DATA_ERROR;
using Console::DEVICE_ERROR;
using Console::END_ERROR;
using Console::Input_File;
using Test_Support::Raises;
using Test_Support::Remaining;
using Test_Support::Standard_Input_As;
using Test_Support::String_Input;

// Runs the integer and the unsigned reader over strings in memory and checks the value or the
// failure, the place in the message and the characters left unread. A table drives both readers
// through Check_Read, which builds a fresh source, stream and file for each run, so no row sees
// what another left. Get_Integer and Get_Unsigned give the readers one signature, so that
// Check_Read can take either. The tests after the table cover what one literal cannot show, such
// as a second read from the same stream or bytes handed back at the end.
const Console::Number_IO<Console::Unsigned_32> Unsigned_IO;

// Any place in the runtime's sources: a file name, a colon and a line.
const std::string Place = R"([a-z_]+\.cpp:[0-9]+)";

// The place of a reader's declaration, as a converted message names it.
std::string Place_Of(const Console::Source_Place& Declared_At) {
  // The result goes into a regular expression, so the dot of the file name is escaped: "x.h"
  // becomes "x\.h", then the colon and the line follow. The directories are dropped first because
  // the message has the simple name.
  return std::regex_replace(std::string(Console::Simple_File_Name(Declared_At.File)),
                            std::regex(R"(\.)"), R"(\.)") +
         ":" + std::to_string(Declared_At.Line);
}

void Get_Integer(Input_File& File, Console::Integer& Item) {
  Console::Get_Number(File, Item, Console::Integer_Reader_Place());
}
void Get_Unsigned(Input_File& File, Console::Unsigned_32& Item) {
  Console::Get_Number(File, Item, Unsigned_IO.Declared_At());
}

// Converted, End_Check and Buffer expect DATA_ERROR, End_Of_Input expects END_ERROR. The checks
// treat End_Check and Buffer alike, so exchanging them in a row would change no result.
enum class Failure_Case { Converted, End_Check, Buffer, End_Of_Input };
using Expected = std::variant<std::int64_t, Failure_Case>;

constexpr Failure_Case Converted = Failure_Case::Converted;
constexpr Failure_Case End_Check = Failure_Case::End_Check;
constexpr Failure_Case Buffer = Failure_Case::Buffer;
constexpr Failure_Case End = Failure_Case::End_Of_Input;

// One input with the outcome for each reader and a single remainder for both: "-5" is a value for
// one and a failure for the other, yet both must leave the same line end.
struct Literal_Case {
  std::string Input;
  Expected Integer_Result;
  Expected Unsigned_Result;
  std::string Left_In_Input;
};

// With the 7 after them these make literals of 255 and 256 characters. The first is read as 7; the
// second fails, and still it is consumed whole, so that just the line end stays.
const std::string Zeros_254(254, '0');
const std::string Zeros_255(255, '0');
// Blanks that leave six characters of a full first buffer (4096) to the literal after them.
const std::string Blanks_4090(4090, ' ');

// A failed read does not restore what it consumed: "1__0" is taken up to its first underscore and
// leaves "_0". An exponent is a power of the literal's own base: 16#1#E2 is 1 * 16 * 16 = 256, and
// 2#1#E31 is 2147483648, one too many for the integer reader but in range for the unsigned one.
// 15#1A20DCD8#E1 is 286331153 * 15 = 4294967295, the largest unsigned value.
const Literal_Case Literal_Cases[] = {
    {"42\n", 42, 42, "\n"},
    {"\n\n \t+5\n", 5, 5, "\n"},
    {"  -17\n", -17, Converted, "\n"},
    {"3 4\n", 3, 3, " 4\n"},
    {"3abc\n", 3, 3, "abc\n"},
    {"abc\n", Converted, Converted, "abc\n"},
    {"-\n", Converted, Converted, "\n"},
    {"+ 5\n", Converted, Converted, " 5\n"},
    {"0x10\n", 0, 0, "x10\n"},
    {"1.5\n", 1, 1, ".5\n"},
    {"1_000\n", 1000, 1000, "\n"},
    {"1__0\n", Converted, Converted, "_0\n"},
    {"1_\n", Converted, Converted, "\n"},
    {"16#FF#\n", 255, 255, "\n"},
    {"16:ff:\n", 255, 255, "\n"},
    {"2#1010_1010#\n", 170, 170, "\n"},
    {"16#1#E2\n", 256, 256, "\n"},
    {"16#FF\n", Converted, Converted, "\n"},
    {"16#FF:\n", Converted, Converted, ":\n"},
    {"8#19#\n", Converted, Converted, "\n"},
    {"17#1#\n", Converted, Converted, "\n"},
    {"20#\n", End_Check, End_Check, "\n"},
    {"16##\n", End_Check, End_Check, "\n"},
    {"16#G#\n", End_Check, End_Check, "G#\n"},
    {"2E3\n", 2000, 2000, "\n"},
    {"2e+3\n", 2000, 2000, "\n"},
    {"3e5x\n", 300000, 300000, "x\n"},
    {"1E\n", End_Check, End_Check, "\n"},
    {"1E+\n", End_Check, End_Check, "\n"},
    {"1E-2\n", End_Check, End_Check, "\n"},
    {"2#1#e\n", End_Check, End_Check, "\n"},
    {"2147483647\n", 2147483647, 2147483647, "\n"},
    {"2147483648\n", Converted, 2147483648, "\n"},
    {"-2147483648\n", -2147483648LL, Converted, "\n"},
    {"-2147483649\n", Converted, Converted, "\n"},
    {"3E9\n", Converted, 3000000000, "\n"},
    {"4294967295\n", Converted, 4294967295, "\n"},
    {"4294967296\n", Converted, Converted, "\n"},
    {"16#FFFFFFFF#\n", Converted, 4294967295, "\n"},
    {"1E10\n", Converted, Converted, "\n"},
    {"-0\n", 0, 0, "\n"},
    {"-5\n", -5, Converted, "\n"},
    {Zeros_254 + "7\n", 7, 7, "\n"},
    {Zeros_255 + "7\n", Buffer, Buffer, "\n"},
    {"", End, End, ""},
    {" \n\n", End, End, ""},
    {"42", 42, 42, ""},
    // Beyond the table above: the edges of each part of a literal.
    {"0E99999999999999999999\n", 0, 0, "\n"},
    {"1E99\n", Converted, Converted, "\n"},
    {"16#a#\n", 10, 10, "\n"},
    {"16#fA0#\n", 4000, 4000, "\n"},
    {"1E1_0\n", Converted, Converted, "\n"},
    {"1E2_\n", Converted, Converted, "\n"},
    {"2#_1#\n", End_Check, End_Check, "_1#\n"},
    {"16#F__F#\n", Converted, Converted, "_F#\n"},
    {"16#F_#\n", Converted, Converted, "\n"},
    {"1#1#\n", Converted, Converted, "\n"},
    {"0#\n", End_Check, End_Check, "\n"},
    {"16#100000000#\n", Converted, Converted, "\n"},
    {"2#1#E31\n", Converted, 2147483648, "\n"},
    {"2#1#E32\n", Converted, Converted, "\n"},
    {"15#1A20DCD8#E1\n", Converted, 4294967295, "\n"},  // 4294967295 reached by the exponent
    {"16:F#\n", Converted, Converted, "#\n"},
    {"+-5\n", Converted, Converted, "-5\n"},
    {"7\r\n", 7, 7, "\r\n"},
    {std::string("\0"
                 "5\n",
                 3),
     Converted, Converted,
     std::string("\0"
                 "5\n",
                 3)},
    {"\f5\n", Converted, Converted, "\f5\n"},
    {"\v5\n", Converted, Converted, "\v5\n"},
    {"99999999999999999999\n", Converted, Converted, "\n"},
    // A literal that runs on past the end of a full buffer, and one that ends with it.
    {Blanks_4090 + "123456789\n", 123456789, 123456789, "\n"},
    {Blanks_4090 + "123456", 123456, 123456, ""},
};

// Raises matches the message as a whole, so a bare place also rejects a message that goes on with
// " instantiated at ". Only a converted failure must name the declaration, and with its exact
// line.
std::string Message_Pattern(Failure_Case Case, const Console::Source_Place& Declared_At) {
  return Case == Converted ? Place + " instantiated at " + Place_Of(Declared_At) : Place;
}

template <typename Item_Type, typename Read>
void Check_Read(const Literal_Case& Case, const Expected& Wanted,
                const Console::Source_Place& Declaration, std::size_t Piece_Size,
                Read Read_Number) {
  String_Input Input(Case.Input, Standard_Input_As::Pipe, Piece_Size);
  Item_Type Item = 99;
  if (const auto* Value = std::get_if<std::int64_t>(&Wanted)) {
    Read_Number(Input.File, Item);
    EXPECT_EQ(Item, *Value);
  } else {
    const Failure_Case Failing = std::get<Failure_Case>(Wanted);
    EXPECT_TRUE(Raises([&] { Read_Number(Input.File, Item); },
                       Failing == End ? END_ERROR : DATA_ERROR,
                       Message_Pattern(Failing, Declaration)));
    EXPECT_EQ(Item, 99) << "the variable keeps its value";
  }
  EXPECT_EQ(Remaining(Input.Stream), Case.Left_In_Input);
}

TEST(Number_Input, Reads_Each_Literal_And_Leaves_The_Rest) {
  // One byte per read too, so that every look and put-back crosses a refill.
  for (const std::size_t Piece_Size : {std::size_t{4096}, std::size_t{1}}) {
    for (const Literal_Case& Case : Literal_Cases) {
      SCOPED_TRACE("input \"" + Case.Input + "\", pieces of " + std::to_string(Piece_Size));
      Check_Read<Console::Integer>(Case, Case.Integer_Result, Console::Integer_Reader_Place(),
                                   Piece_Size, &Get_Integer);
      Check_Read<Console::Unsigned_32>(Case, Case.Unsigned_Result, Unsigned_IO.Declared_At(),
                                       Piece_Size, &Get_Unsigned);
    }
  }
}

// A message keeps its first 200 characters, however long the name of the file that declares
// the reader: the place of the conversion, " instantiated at ", then what fits of the name.
TEST(Number_Input, A_Long_Declaration_Place_Is_Cut_With_The_Message) {
  const std::string Name = std::string(250, 'n') + ".cpp";
  const std::string Path = "/some/folder/" + Name;
  String_Input Input("4294967296\n");
  Console::Unsigned_32 Item = 0;
  const std::string Kept = std::string(166, 'n');  // 200 less the place and the joint
  EXPECT_TRUE(Raises(
      [&] {
        Console::Get_Number(Input.File, Item, {Path.c_str(), 7});
      },
      DATA_ERROR, "number_get\\.cpp:[0-9]{2} instantiated at " + Kept));
}

TEST(Number_Input, Form_Feed_Is_A_Page_Mark_Only_In_A_Regular_File) {
  for (const Standard_Input_As As : {Standard_Input_As::Pipe, Standard_Input_As::Regular_File}) {
    String_Input Input("\f5\n", As);
    Console::Integer Item = 0;
    if (As == Standard_Input_As::Regular_File) {
      Get_Integer(Input.File, Item);
      EXPECT_EQ(Item, 5);
    } else {
      EXPECT_TRUE(
          Raises([&] { Get_Integer(Input.File, Item); }, DATA_ERROR, ".* instantiated at .*"));
    }
  }
}

TEST(Number_Input, Consecutive_Reads_Share_One_Line_And_End_Of_Input_Repeats) {
  String_Input Input("3 4\n42");
  Console::Integer Item = 0;
  for (const int Expected_Value : {3, 4, 42}) {
    Get_Integer(Input.File, Item);
    EXPECT_EQ(Item, Expected_Value);
  }
  for (int Attempt = 0; Attempt < 2; ++Attempt) {
    EXPECT_TRUE(Raises([&] { Get_Integer(Input.File, Item); }, END_ERROR, Place));
  }
}

TEST(Number_Input, Read_Errors_Are_Device_Errors_Placed_Where_They_Happen) {
  struct Case {
    std::string Input;
    std::size_t Fail_After;
  };
  // A failure in the skip and one in the gathering: two places, one kind.
  std::string Messages[2];
  const Case Cases[] = {{"  ", 2}, {"12", 2}};
  for (std::size_t Index = 0; Index < 2; ++Index) {
    String_Input Input(Cases[Index].Input, Standard_Input_As::Pipe, 1, Cases[Index].Fail_After);
    Console::Integer Item = 0;
    try {
      Get_Integer(Input.File, Item);
      ADD_FAILURE() << "no failure for input \"" << Cases[Index].Input << "\"";
    } catch (const Console::Failure& Raised) {
      EXPECT_TRUE(Raised.Is(DEVICE_ERROR));
      Messages[Index] = std::string(Console::Exception_Message(Raised.Record()));
      EXPECT_TRUE(std::regex_match(Messages[Index], std::regex(Place))) << Messages[Index];
    }
  }
  EXPECT_NE(Messages[0], Messages[1]);
}

// At the end the stream hands back exactly what it read ahead and did not use, the
// character put back after the last literal included.
TEST(Number_Input, Gives_Back_What_It_Read_Ahead_And_Did_Not_Use) {
  for (const std::size_t Piece_Size : {std::size_t{4096}, std::size_t{3}, std::size_t{1}}) {
    SCOPED_TRACE("pieces of " + std::to_string(Piece_Size));
    String_Input Input("12 34\n56\n", Standard_Input_As::Regular_File, Piece_Size);
    Console::Integer Item = 0;
    Get_Integer(Input.File, Item);
    Get_Integer(Input.File, Item);
    Input.Stream.Give_Back_Unread();
    // "12 34" was used; the line end after it was looked at and put back.
    EXPECT_EQ(Input.Source.Delivered() - Input.Source.Given_Back, std::string("12 34").size());
    Input.Stream.Give_Back_Unread();
    EXPECT_EQ(Input.Source.Delivered() - Input.Source.Given_Back, std::string("12 34").size())
        << "nothing is handed back twice";
  }
}

TEST(Number_Input, A_Closed_File_Cannot_Be_Read) {
  String_Input Input("5\n");
  Input.File.Open = false;
  Console::Integer Item = 0;
  EXPECT_TRUE(Raises([&] { Get_Integer(Input.File, Item); }, Console::STATUS_ERROR, Place));
}

}  // namespace
