// The evaluation of literals on its own, for what the gatherer keeps from it: a second
// sign, characters after a literal, digits of a larger base, all of which only the
// gatherer's grammar would otherwise keep out.
#include "input/number_scan.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

namespace {

// `Text` in a heap block of its own size, with nothing after it: under AddressSanitizer a
// look past the end of the text is a failure.
class Exact_Text {
 public:
  explicit Exact_Text(const std::string& Text)
      : Bytes_(std::make_unique<char[]>(Text.size())), Size_(Text.size()) {
    Text.copy(Bytes_.get(), Size_);
  }
  std::string_view View() const { return {Bytes_.get(), Size_}; }

 private:
  std::unique_ptr<char[]> Bytes_;
  std::size_t Size_;
};

TEST(Number_Scan, Evaluates_From_The_First_Character_And_Stops_Where_The_Literal_Stops) {
  struct Case {
    std::string Text;
    bool Valid;
    Console::Unsigned_32 Value;
    std::size_t Stop;
  };
  const Case Cases[] = {
      {"7", true, 7, 1},
      {"123456789", true, 123456789, 9},
      {"1234567890", true, 1234567890, 10},
      {"a", false, 0, 0},
      {"1a", true, 1, 1},
      {"1_a", false, 0, 0},
      {"5x3", true, 5, 1},
      {"1Ea", true, 1, 1},
      {"1E2a", true, 100, 3},
      {"16#FF#x", true, 255, 6},
      {"15#1A20DCD8#E1", true, 4294967295, 14},
      {"15#1A20DCD8#E2", false, 0, 0},
  };
  for (const Case& Each : Cases) {
    SCOPED_TRACE(Each.Text);
    const Exact_Text Text(Each.Text);
    const auto Scanned = Console::Scan_Unsigned(Text.View());
    EXPECT_EQ(Scanned.Valid, Each.Valid);
    if (Each.Valid) {
      EXPECT_EQ(Scanned.Value, Each.Value);
      EXPECT_EQ(Scanned.Stop, Each.Stop);
    }
  }
}

TEST(Number_Scan, A_Literal_Has_One_Sign_At_Most) {
  struct Case {
    std::string Text;
    bool Valid;
    Console::Integer Value;
  };
  const Case Cases[] = {
      {"-5", true, -5},  {"+5", true, 5},   {"5", true, 5},    {"-+5", false, 0},
      {"+-5", false, 0}, {"--5", false, 0}, {"++5", false, 0}, {"-", false, 0},
  };
  for (const Case& Each : Cases) {
    SCOPED_TRACE(Each.Text);
    const Exact_Text Text(Each.Text);
    const auto Scanned = Console::Scan_Integer(Text.View());
    EXPECT_EQ(Scanned.Valid, Each.Valid);
    if (Each.Valid) {
      EXPECT_EQ(Scanned.Value, Each.Value);
    }
    const auto Unsigned = Console::Scan_Unsigned(Text.View());
    EXPECT_EQ(Unsigned.Valid, Each.Valid && Each.Value >= 0);
  }
}

}  // namespace
