// The heap allowance and the process's allocator.
#include "heap_allowance.h"

#include <console/failure.h>
#include <console/heap.h>

#include <algorithm>
#include <limits>

#include "platform/platform.h"

namespace Console {
namespace {

// Added to the limit in Determine and demanded again on top of each request in Allocate, so the
// two cancel out for the first block.
constexpr std::uint64_t Margin = 4096;

const char* Memory_Limit_Setting() {
  return Platform::Environment_Value("VORN_MEMORY_LIMIT");
}

// The allowance keeps a pointer to this table, which therefore needs static storage.
constexpr Platform_Heap Process_Heap{&Platform::Heap_Take, &Platform::Heap_Usable_Size,
                                     &Platform::Heap_Release, &Memory_Limit_Setting};

// Constant-initialised: nothing runs at start-up for it.
constinit Heap_Allowance Process_Allowance(Process_Heap);

}  // namespace

// Text must not be null; Determine checks that first. Reading stops at the first character that is
// no digit, so "-12x" gives -12.
std::int64_t Leading_Integer(const char* Text) {
  constexpr std::int64_t Largest = std::numeric_limits<std::int64_t>::max();
  const char* Next = Text;
  while (*Next == ' ' || (*Next >= '\t' && *Next <= '\r')) ++Next;
  const bool Negative = *Next == '-';
  if (*Next == '-' || *Next == '+') ++Next;
  std::int64_t Value = 0;
  for (; *Next >= '0' && *Next <= '9'; ++Next) {
    const int Digit = *Next - '0';
    // The test comes before the multiplication, so nothing overflows. Once at Largest, the value
    // stays there for all further digits, and its negation still fits.
    Value = Value > (Largest - Digit) / 10 ? Largest : Value * 10 + Digit;
  }
  return Negative ? -Value : Value;
}

// Runs once, from the first Allocate; later changes of the setting have no effect.
void Heap_Allowance::Determine() {
  Determined_ = true;
  const char* Setting = Heap_->Limit_Setting();
  Limited_ = Setting != nullptr;
  if (!Limited_) {
    Allowance_ = Unsigned_32_Last;
    return;
  }
  // A negative or non-numeric setting leaves just the margin, and Allocate then refuses every
  // request.
  const std::uint64_t Kibibytes =
      static_cast<std::uint64_t>(std::max<std::int64_t>(0, Leading_Integer(Setting)));
  // Comes to 4194299: that many KiB plus the margin still fit in 32 bits, while 4194300 would not
  // and takes the maximum instead.
  const std::uint64_t Limit_Kibibytes = (Unsigned_32_Last - Margin) / 1024;
  Allowance_ = static_cast<Unsigned_32>(Kibibytes > Limit_Kibibytes ? Unsigned_32_Last
                                                                    : Kibibytes * 1024 + Margin);
}

void* Heap_Allowance::Allocate(std::size_t Size, std::size_t Alignment) {
  if (Size >= Unsigned_32_Last) Raise_Exception(STORAGE_ERROR, "object too large");
  if (Size == 0) Size = 1;
  if (!Determined_) Determine();
  // With a setting of 1 the allowance is 5120, so 1023 bytes pass and 1024 are refused.
  if (Limited_ && Allowance_ <= Size + Margin) {
    Raise_Exception(STORAGE_ERROR, "heap memory limit exceeded");
  }
  void* Block = Heap_->Take(Size, Alignment);
  if (Block == nullptr) Raise_Exception(STORAGE_ERROR, "heap exhausted");
  // The charge is the block's usable size, known only once it exists and possibly above Size; the
  // minimum keeps the unsigned count from wrapping below zero.
  if (Limited_) {
    Allowance_ -= static_cast<Unsigned_32>(
        std::min<std::size_t>(Heap_->Usable_Size(Block, Alignment), Allowance_));
  }
  return Block;
}

// Alignment must be the one given to Allocate, since it is passed on to both the size query and
// the release.
void Heap_Allowance::Free(void* Block, std::size_t Alignment) {
  if (Block == nullptr) return;
  if (Limited_) {
    // The size has to be read before Release, while the block still exists. The sum is formed in
    // 64 bits and then capped, so it cannot wrap.
    const std::uint64_t Returned =
        Allowance_ + static_cast<std::uint64_t>(Heap_->Usable_Size(Block, Alignment));
    Allowance_ = static_cast<Unsigned_32>(std::min<std::uint64_t>(Returned, Unsigned_32_Last));
  }
  Heap_->Release(Block, Alignment);
}

void* Heap_Allocate(std::size_t Size) {
  return Process_Allowance.Allocate(Size, Heap_Alignment);
}
void Heap_Free(void* Block) {
  Process_Allowance.Free(Block, Heap_Alignment);
}

void* Heap_Allocate_Aligned(std::size_t Size, std::size_t Alignment) {
  return Process_Allowance.Allocate(Size, Alignment);
}
void Heap_Free_Aligned(void* Block, std::size_t Alignment) {
  Process_Allowance.Free(Block, Alignment);
}

}  // namespace Console
