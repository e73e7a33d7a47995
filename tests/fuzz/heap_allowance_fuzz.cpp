// Fuzzes the heap allowance and its reading of VORN_MEMORY_LIMIT over a fake heap, against
// a plain model: the setting read by strtoll (a negative limit counts as 0, one beyond 32
// bits is held there), requests refused while the allowance does not exceed them by more
// than 4096, usable sizes taken and given back, nothing taken by a refusal.
//
// Input layout: byte 0 the switches (bit 0: the setting is set), then the setting's text up
// to a zero byte, then operations of five bytes: a kind and a 32-bit size.
#include <console/failure.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "heap/heap_allowance.h"
#include "support/fake_heap.h"

namespace {

constexpr std::uint64_t Largest = 4294967295;

using Test_Support::Fake_Heap;
constexpr const Console::Platform_Heap& Fake = Test_Support::Fake_Platform_Heap;

// The limit setting as the fuzzer chose it, and whether it is set at all.
std::string Setting;
bool Setting_Set = false;

struct Model {
  bool Determined = false;
  bool Limited = false;
  std::uint64_t Allowance = 0;

  void Determine() {
    Determined = true;
    Limited = Setting_Set;
    if (!Limited) {
      Allowance = Largest;
      return;
    }
    const long long Kibibytes = std::strtoll(Setting.c_str(), nullptr, 10);
    const unsigned __int128 Bytes =
        static_cast<unsigned __int128>(Kibibytes < 0 ? 0 : Kibibytes) * 1024 + 4096;
    Allowance = Bytes > Largest ? Largest : static_cast<std::uint64_t>(Bytes);
  }

  // The message of the refusal, or empty when the request passes.
  std::string Allocate(std::uint64_t Size) {
    if (Size >= Largest) return "object too large";
    if (Size == 0) Size = 1;
    if (!Determined) Determine();
    if (Limited && Allowance <= Size + 4096) return "heap memory limit exceeded";
    if (Fake_Heap::Exhausted) return "heap exhausted";
    if (Limited) Allowance -= std::min(Allowance, Size + 8);
    return "";
  }
  void Free(std::uint64_t Usable) {
    if (Limited) Allowance = std::min(Largest, Allowance + Usable);
  }
};

[[noreturn]] void Mismatch(const char* What, std::uint64_t Size) {
  (void)std::fprintf(stderr, "mismatch: %s (size %llu, setting \"%s\")\n", What,
                     static_cast<unsigned long long>(Size), Setting.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  if (Size < 1) return 0;
  Setting_Set = (Data[0] & 1) != 0;
  Fake_Heap::Exhausted = false;
  const char* Text = reinterpret_cast<const char*>(Data) + 1;
  const std::size_t Text_Length = strnlen(Text, Size - 1);
  Setting.assign(Text, Text_Length);
  Fake_Heap::Setting = Setting_Set ? Setting.c_str() : nullptr;
  std::size_t Next = 1 + Text_Length + 1;

  Console::Heap_Allowance Allowance(Fake);
  Model Expected;
  std::vector<void*> Blocks;
  for (; Next + 5 <= Size; Next += 5) {
    const std::uint64_t Request = Data[Next + 1] | std::uint64_t{Data[Next + 2]} << 8 |
                                  std::uint64_t{Data[Next + 3]} << 16 |
                                  std::uint64_t{Data[Next + 4]} << 24;
    switch (Data[Next] % 4) {
      case 0:
      case 1: {
        const std::string Refusal = Expected.Allocate(Request);
        try {
          Blocks.push_back(Allowance.Allocate(static_cast<std::size_t>(Request), 0));
          if (!Refusal.empty()) Mismatch("allocation passed", Request);
        } catch (const Console::Failure& Raised) {
          if (!Raised.Is(Console::STORAGE_ERROR) ||
              Console::Exception_Message(Raised.Record()) != Refusal) {
            Mismatch("refusal", Request);
          }
        }
        break;
      }
      case 2:
        if (!Blocks.empty()) {
          void* Block = Blocks[Request % Blocks.size()];
          Blocks.erase(Blocks.begin() + static_cast<std::ptrdiff_t>(Request % Blocks.size()));
          Expected.Free(Fake_Heap::Sizes.at(Block));
          Allowance.Free(Block, 0);
        }
        break;
      case 3:
        Fake_Heap::Exhausted = !Fake_Heap::Exhausted;
        break;
    }
    if (Expected.Determined && Allowance.Remaining() != Expected.Allowance) {
      Mismatch("remaining allowance", Request);
    }
  }
  for (void* Block : Blocks) Allowance.Free(Block, 0);
  return 0;
}
