// Asks for a number, writes it back, and ends: a program on the public headers alone.
#include <console/heap.h>
#include <console/lifecycle.h>
#include <console/number_io.h>
#include <console/text_output.h>

#include <charconv>
#include <memory>

namespace {

void Echo_Number() {
  Console::Integer Number = 0;
  Console::Put("Number: ");
  Console::Get(Number);
  Console::New_Line();
  // A C++ allocation draws on the heap allowance: VORN_MEMORY_LIMIT=0 refuses it.
  const auto Digits = std::make_unique<char[]>(12);
  const auto Written = std::to_chars(Digits.get(), Digits.get() + 12, Number);
  Console::Put("You typed ");
  Console::Put(
      std::string_view(Digits.get(), static_cast<std::size_t>(Written.ptr - Digits.get())));
  Console::New_Line();
}

}  // namespace

int main(int Argument_Count, char** Arguments) {
  Console::Run_Program(Argument_Count, Arguments, {nullptr, &Echo_Number});
}
