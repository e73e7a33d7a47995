// The heap allowance over a fake platform heap and a fake limit setting.
#include "heap/heap_allowance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <map>
#include <string>

#include "support/failure_assertions.h"
#include "support/fake_heap.h"

namespace {

using Console::Heap_Allowance;
using Console::STORAGE_ERROR;
using Test_Support::Raises;

using Test_Support::Fake_Heap;
// Drives Heap_Allowance over a fake heap whose state is static, and checks which requests pass,
// what they cost and which message a refusal carries. A limit of N in the setting gives N * 1024 +
// 4096 bytes, capped at 4294967295, and a granted block costs 8 bytes more than was asked. The
// fixture resets the fake between tests, and the last test checks the number parser alone.
constexpr const Console::Platform_Heap& Fake = Test_Support::Fake_Platform_Heap;

class Heap_Allowance_Test : public testing::Test {
 protected:
  void SetUp() override {
    Fake_Heap::Setting = nullptr;
    Fake_Heap::Exhausted = false;
  }
  // Returns blocks that a test left behind, such as after a failed assertion. The first entry is
  // looked up anew each time because the loop relies on Release removing it.
  void TearDown() override {
    while (!Fake_Heap::Sizes.empty()) Fake_Heap::Release(Fake_Heap::Sizes.begin()->first, 0);
  }
};

TEST_F(Heap_Allowance_Test, Reads_The_Limit_At_The_First_Allocation) {
  struct Case {
    const char* Setting;
    std::uint64_t Allowance;  // before the first block is taken
  };
  // The last rows straddle the cap: 4194299 gives 4294966272, which fits, while 4194300 gives
  // 4294967296, one too many, and is cut to 4294967295. Text without a leading number, and a
  // negative one, count as 0.
  const Case Cases[] = {
      {"1", 1024 + 4096},
      {"  +2kib", 2048 + 4096},
      {"0", 4096},
      {"", 4096},
      {"none", 4096},
      {"-5", 4096},
      {"4194299", 4194299ULL * 1024 + 4096},
      {"4194300", 4294967295},
      {"99999999999999999999999", 4294967295},
  };
  for (const Case& Each : Cases) {
    Fake_Heap::Setting = Each.Setting;
    Heap_Allowance Allowance(Fake);
    // With 4096 bytes even one byte is refused, since 4096 does not exceed 1 + 4096. The other
    // rows can give a block, and its cost of 9 reveals the starting allowance.
    if (Each.Allowance > 1 + 4096) {
      void* Block = Allowance.Allocate(1, 0);
      EXPECT_EQ(Allowance.Remaining(), Each.Allowance - 9) << "setting \"" << Each.Setting << "\"";
      Allowance.Free(Block, 0);
    } else {
      EXPECT_TRUE(
          Raises([&] { Allowance.Allocate(1, 0); }, STORAGE_ERROR, "heap memory limit exceeded"))
          << "setting \"" << Each.Setting << "\"";
    }
  }
}

TEST_F(Heap_Allowance_Test, A_Request_Passes_While_The_Allowance_Exceeds_It_By_More_Than_4096) {
  Fake_Heap::Setting = "1";  // 1024 + 4096 bytes
  Heap_Allowance Allowance(Fake);
  // 1024 + 4096 equals the 5120 available and is refused, while 1023 is one below and passes. That
  // leaves 4089, too little for even one more byte.
  EXPECT_TRUE(
      Raises([&] { Allowance.Allocate(1024, 0); }, STORAGE_ERROR, "heap memory limit exceeded"));
  void* Block = Allowance.Allocate(1023, 0);
  EXPECT_EQ(Allowance.Remaining(), 5120u - 1031u);
  EXPECT_TRUE(
      Raises([&] { Allowance.Allocate(1, 0); }, STORAGE_ERROR, "heap memory limit exceeded"));
  EXPECT_EQ(Allowance.Remaining(), 5120u - 1031u) << "a refusal takes nothing";

  Allowance.Free(Block, 0);
  EXPECT_EQ(Allowance.Remaining(), 5120u) << "the freed block's usable size comes back";
  // The same request passes again, so the returned bytes are really usable.
  Allowance.Free(Allowance.Allocate(1023, 0), 0);
}

// Where size_t has 32 bits, both sizes in the loop are the same value; where it is wider,
// 4294967295 is refused as well.
TEST_F(Heap_Allowance_Test, Size_Zero_Is_One_Byte_And_All_Bits_Set_Is_Too_Large) {
  Heap_Allowance Allowance(Fake);
  void* Block = Allowance.Allocate(0, 0);
  EXPECT_NE(Block, nullptr);
  EXPECT_EQ(Fake_Heap::Last_Request, 1u);
  Allowance.Free(Block, 0);
  Allowance.Free(nullptr, 0);
  // The largest size, whatever the width of size_t.
  for (const std::size_t Size :
       {std::size_t{4294967295}, std::numeric_limits<std::size_t>::max()}) {
    EXPECT_TRUE(Raises([&] { Allowance.Allocate(Size, 0); }, STORAGE_ERROR, "object too large"));
  }
}

TEST_F(Heap_Allowance_Test, Unset_Means_No_Limit_And_Only_The_Heap_Can_Refuse) {
  Heap_Allowance Allowance(Fake);
  // The largest size not refused as too large. With 4096 added it would exceed 4294967295, so this
  // passes only if the margin is not applied when no limit is set.
  void* Block = Allowance.Allocate(4294967294, 0);
  Allowance.Free(Block, 0);
  EXPECT_EQ(Allowance.Remaining(), 4294967295u);
  Fake_Heap::Exhausted = true;
  EXPECT_TRUE(Raises([&] { Allowance.Allocate(16, 0); }, STORAGE_ERROR, "heap exhausted"));
}

TEST(Leading_Integer, Reads_As_Atoi_Without_Overflow) {
  // A sign must touch its digits, so "- 1" gives 0, and a leading zero does not mean octal.
  // Overflow stops at the limit on either side, the negative one being -INT64_MAX and not
  // INT64_MIN.
  const std::pair<const char*, std::int64_t> Cases[] = {
      {"42", 42},
      {" \t\n\v\f\r7x", 7},
      {"-12", -12},
      {"+3", 3},
      {"", 0},
      {"x1", 0},
      {"- 1", 0},
      {"1 2", 1},
      {"0010", 10},
      {"99999999999999999999", INT64_MAX},
      {"-99999999999999999999", -INT64_MAX},
  };
  for (const auto& [Text, Value] : Cases) EXPECT_EQ(Console::Leading_Integer(Text), Value) << Text;
}

}  // namespace
