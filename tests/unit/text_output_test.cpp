// The output rules on a file over a sink that can refuse any write: what is written, the
// column afterwards, and the failures.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "output/output_file.h"
#include "support/failure_assertions.h"
#include "support/string_sink.h"

namespace {

using Console::Output_File;
using Test_Support::Raises;
using Test_Support::String_Sink;

// Drives output files over a sink in memory and checks the bytes accepted, the column, the open
// state and the failure raised, if there is one. A table row sets the starting column, whether the
// file is open and which write request the sink refuses; the loop builds a fresh sink and file
// from it, runs the operation and compares what is left. Places may lie in a header here, hence
// the two endings in the pattern.
const std::string Place = R"([a-z_]+\.(cpp|h):[0-9]+)";

TEST(Text_Output, Writes_Each_Text_In_One_Request_And_Each_Line_Feed_In_One) {
  String_Sink Sink;
  Output_File File{&Sink, 1, true};
  Console::Put(File, "Enter: ");
  Console::Put(File, "");
  Console::New_Line(File, 2);
  Console::Put(File, "x");
  // The empty text makes no request at all. The line ends bring the column back to 1, and "x"
  // moves it to 2.
  EXPECT_EQ(Sink.Requests, (std::vector<std::string>{"Enter: ", "\n", "\n", "x"}));
  EXPECT_EQ(File.Column, 2u);
}

TEST(Text_Output, Failures_Leave_The_Column_As_The_Rules_Say) {
  struct Case {
    const char* What;
    std::uint64_t Column;  // before the operation
    bool Open;
    std::size_t Failing_Request;
    std::function<void(Output_File&)> Operation;
    const Console::Failure_Kind* Kind;  // null: no failure
    std::string Written;
    std::uint64_t Column_After;
    bool Open_After;
  };
  const auto Put_Text = [](Output_File& File) { Console::Put(File, "abcd"); };
  const auto Two_Line_Ends = [](Output_File& File) { Console::New_Line(File, 2); };
  const auto Close = [](Output_File& File) { Console::Close(File); };
  const std::size_t Never = std::string::npos;
  // Spacing 0 is refused before the open state is looked at, and the open state is checked even
  // for an empty text. A failure leaves the column alone: when the second line end is refused, one
  // line feed is out and the column is still 5. Close writes a line end only when the column is
  // past 1, so at column 1 the refusal of request 0 is never met; if its line end is refused, the
  // file stays open.
  const Case Cases[] = {
      {"spacing 0", 5, true, Never, [](Output_File& File) { Console::New_Line(File, 0); },
       &Console::CONSTRAINT_ERROR, "", 5, true},
      {"spacing 0, closed", 5, false, Never, [](Output_File& File) { Console::New_Line(File, 0); },
       &Console::CONSTRAINT_ERROR, "", 5, false},
      {"put, closed", 5, false, Never, Put_Text, &Console::STATUS_ERROR, "", 5, false},
      {"empty put, closed", 5, false, Never, [](Output_File& File) { Console::Put(File, ""); },
       &Console::STATUS_ERROR, "", 5, false},
      {"line end, closed", 5, false, Never, Two_Line_Ends, &Console::STATUS_ERROR, "", 5, false},
      {"put refused after 2 bytes", 5, true, 0, Put_Text, &Console::DEVICE_ERROR, "ab", 5, true},
      {"first line end refused", 5, true, 0, Two_Line_Ends, &Console::DEVICE_ERROR, "", 5, true},
      {"second line end refused", 5, true, 1, Two_Line_Ends, &Console::DEVICE_ERROR, "\n", 5, true},
      {"close at column 1", 1, true, 0, Close, nullptr, "", 1, false},
      {"close of an open line", 5, true, Never, Close, nullptr, "\n", 1, false},
      {"close, line end refused", 5, true, 0, Close, &Console::DEVICE_ERROR, "", 5, true},
  };
  for (const Case& Each : Cases) {
    SCOPED_TRACE(Each.What);
    // A refused request takes at most 2 bytes and always less than its length: "abcd" leaves "ab",
    // a line feed leaves nothing.
    String_Sink Sink(Each.Failing_Request, 2);
    Output_File File{&Sink, Each.Column, Each.Open};
    if (Each.Kind == nullptr) {
      Each.Operation(File);
    } else {
      EXPECT_TRUE(Raises([&] { Each.Operation(File); }, *Each.Kind, Place));
    }
    EXPECT_EQ(Sink.Written, Each.Written);
    EXPECT_EQ(File.Column, Each.Column_After);
    EXPECT_EQ(File.Open, Each.Open_After);
  }
}

}  // namespace
