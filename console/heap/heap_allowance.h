// The heap allowance: a process-wide count of heap bytes that VORN_MEMORY_LIMIT (KiB)
// bounds, with every refusal raised as STORAGE_ERROR. `Heap_Allocate` and `Heap_Free`
// (console/heap.h) draw on the process's allowance.
#pragma once

#include <console/heap.h>
#include <console/number_types.h>

#include <cstddef>
#include <cstdint>

namespace Console {

/// `Heap_Allocate` and `Heap_Free` for blocks aligned above the heap's own alignment (a
/// power of two).
void* Heap_Allocate_Aligned(std::size_t Size, std::size_t Alignment);
void Heap_Free_Aligned(void* Block, std::size_t Alignment);

/// The alignment that asks for none beyond the heap's own: one name for the allocation and
/// the release of such a block, so that they cannot disagree.
inline constexpr std::size_t Heap_Alignment = 0;

/// The platform heap and the setting that an allowance draws on.
struct Platform_Heap {
  void* (*Take)(std::size_t Size, std::size_t Alignment);
  std::size_t (*Usable_Size)(void* Block, std::size_t Alignment);
  void (*Release)(void* Block, std::size_t Alignment);
  const char* (*Limit_Setting)();  // the text of VORN_MEMORY_LIMIT, null when unset
};

/// An allowance over a platform heap. The limit is read at the first allocation: the
/// setting's leading integer (read as `atoi` reads it) in KiB, plus 4096 bytes; a negative
/// value counts as 0, and a limit beyond 4294967295 bytes is held at that. Unset means no
/// limit at all.
class Heap_Allowance {
 public:
  constexpr explicit Heap_Allowance(const Platform_Heap& Heap) : Heap_(&Heap) {}

  void* Allocate(std::size_t Size, std::size_t Alignment);
  void Free(void* Block, std::size_t Alignment);

  /// The bytes still allowed; 4294967295 when there is no limit.
  Unsigned_32 Remaining() const { return Allowance_; }

 private:
  void Determine();

  const Platform_Heap* Heap_;
  Unsigned_32 Allowance_ = 0;
  bool Determined_ = false;
  bool Limited_ = false;
};

/// The leading decimal integer of `Text` as `atoi` reads it (leading white space, a sign,
/// no digits give 0), held within -(2^63 - 1) .. 2^63 - 1 instead of overflowing.
std::int64_t Leading_Integer(const char* Text);

}  // namespace Console
