// A fake platform heap for the allowance's tests and its fuzz target. Its blocks are small
// real ones, reported with a usable size 8 above the request, so that huge requests cost
// nothing; it can be made to refuse every request, and its limit setting is whatever a test
// puts there.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <map>

#include "heap/heap_allowance.h"

namespace Test_Support {

struct Fake_Heap {
  static inline const char* Setting = nullptr;  // VORN_MEMORY_LIMIT, or null when unset
  static inline bool Exhausted = false;
  static inline std::size_t Last_Request = 0;
  static inline std::map<void*, std::size_t> Sizes;  // each block's usable size

  static void* Take(std::size_t Size, std::size_t) {
    Last_Request = Size;
    if (Exhausted) return nullptr;
    void* Block = std::malloc(std::min<std::size_t>(Size, 64));
    Sizes[Block] = Size + 8;
    return Block;
  }
  static std::size_t Usable_Size(void* Block, std::size_t) { return Sizes.at(Block); }
  static void Release(void* Block, std::size_t) {
    Sizes.erase(Block);
    std::free(Block);
  }
  static const char* Limit_Setting() { return Setting; }
};

inline constexpr Console::Platform_Heap Fake_Platform_Heap{
    &Fake_Heap::Take, &Fake_Heap::Usable_Size, &Fake_Heap::Release, &Fake_Heap::Limit_Setting};

}  // namespace Test_Support
