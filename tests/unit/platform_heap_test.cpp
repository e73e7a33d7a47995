// The platform's heap as the allowance uses it: each block has the size and the alignment
// asked for, all of its usable size is its own, and releasing it gives all of it back to the
// heap. Windows builds aligned blocks itself; its heap is checked and walked after each row.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/platform.h"

#ifdef _WIN32
#include <malloc.h>
#endif

namespace {

using namespace Console::Platform;

#ifdef _WIN32
// The bytes of the C runtime's heap in use, and whether the heap is sound.
std::size_t Heap_Bytes_In_Use() {
  EXPECT_EQ(::_heapchk(), _HEAPOK);
  _HEAPINFO Entry{};
  std::size_t In_Use = 0;
  int Status = 0;
  while ((Status = ::_heapwalk(&Entry)) == _HEAPOK) {
    if (Entry._useflag == _USEDENTRY) In_Use += Entry._size;
  }
  EXPECT_EQ(Status, _HEAPEND);
  return In_Use;
}
#else
// The C library checks its heap as it goes; the sanitized build checks every byte written.
std::size_t Heap_Bytes_In_Use() {
  return 0;
}
#endif

TEST(Platform_Heap, Blocks_Have_The_Size_And_Alignment_Asked_And_Go_Back_Whole) {
  struct Case {
    std::size_t Size;
    std::size_t Alignment;  // 0 for the heap's own
  };
  const Case Cases[] = {
      {1, 0},   {100, 0},  {70000, 0},   {1, 32},      {24, 32},
      {64, 64}, {100, 64}, {4000, 4096}, {70000, 128},
  };
  for (const Case& Each : Cases) {
    SCOPED_TRACE(testing::Message() << Each.Size << " bytes at " << Each.Alignment);
    // Reserved before the heap is counted, so that the list's own storage is not taken for
    // a block that was not released.
    std::vector<void*> Blocks;
    Blocks.reserve(64);
    const std::size_t In_Use_Before = Heap_Bytes_In_Use();
    // Many blocks, so that the heap's own addresses fall at every offset from the alignment.
    for (int Count = 0; Count != 64; ++Count) {
      void* Block = Heap_Take(Each.Size, Each.Alignment);
      ASSERT_NE(Block, nullptr);
      if (Each.Alignment != 0) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(Block) % Each.Alignment, 0u);
      }
      const std::size_t Usable = Heap_Usable_Size(Block, Each.Alignment);
      EXPECT_GE(Usable, Each.Size);
      EXPECT_LE(Usable, Each.Size + Each.Alignment + 64) << "more than the block can hold";
      std::memset(Block, 0xA5, Usable);
      Blocks.push_back(Block);
    }
    (void)Heap_Bytes_In_Use();  // sound, with every usable byte written
    for (void* Block : Blocks) Heap_Release(Block, Each.Alignment);
    EXPECT_EQ(Heap_Bytes_In_Use(), In_Use_Before);
  }
}

// The room for the alignment is not added past the end of the address space.
TEST(Platform_Heap, A_Size_That_Leaves_No_Room_For_The_Alignment_Is_Refused) {
#ifdef _WIN32
  EXPECT_EQ(Heap_Take(SIZE_MAX - 8, 64), nullptr);
#else
  GTEST_SKIP() << "the C library aligns blocks itself here";
#endif
}

}  // namespace
