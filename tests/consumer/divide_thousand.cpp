// Asks for a divisor and writes 1000 divided by it: a division by zero is a fault wherever
// the processor (or its division helper) traps, and the runtime reports it.
#include <console/lifecycle.h>
#include <console/number_io.h>
#include <console/text_output.h>

#include <charconv>

namespace {

// The division by zero is what this program is for.
__attribute__((no_sanitize("undefined"))) void Divide_Thousand() {
  Console::Integer Divisor = 0;
  Console::Put("Divisor: ");
  Console::Get(Divisor);
  Console::New_Line();
  const Console::Integer Quotient = 1000 / Divisor;
  char Digits[12];
  const auto Written = std::to_chars(Digits, Digits + sizeof Digits, Quotient);
  Console::Put("1000 / divisor = ");
  Console::Put(std::string_view(Digits, static_cast<std::size_t>(Written.ptr - Digits)));
  Console::New_Line();
}

}  // namespace

int main(int Argument_Count, char** Arguments) {
  Console::Run_Program(Argument_Count, Arguments, {nullptr, &Divide_Thousand});
}
