// The evaluation of gathered literals on its own, for what the gatherer keeps from it: a
// second sign, which only the gatherer's single sign would otherwise keep out.
#include "input/number_scan.h"

#include <gtest/gtest.h>

#include <string>

namespace {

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
    const auto Scanned = Console::Scan_Integer(Each.Text);
    EXPECT_EQ(Scanned.Valid, Each.Valid);
    if (Each.Valid) {
      EXPECT_EQ(Scanned.Value, Each.Value);
    }
    const auto Unsigned = Console::Scan_Unsigned(Each.Text);
    EXPECT_EQ(Unsigned.Valid, Each.Valid && Each.Value >= 0);
  }
}

}  // namespace
