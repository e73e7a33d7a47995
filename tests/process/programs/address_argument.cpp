// The addresses that fault scenarios name.
#include <cstdlib>
#include <string_view>

#include "injected_fault.h"

namespace Test_Program {

std::uintptr_t Address_Argument(const char* Argument, const unsigned char* Readable_Pages) {
  const std::string_view Text = Argument;
  if (Text.starts_with("readable+")) {
    return reinterpret_cast<std::uintptr_t>(Readable_Pages) +
           static_cast<std::uintptr_t>(std::strtoull(Argument + 9, nullptr, 0));
  }
  // An address is as wide as the processor's: a 32-bit one keeps the low half.
  return static_cast<std::uintptr_t>(std::strtoull(Argument, nullptr, 0));
}

}  // namespace Test_Program
