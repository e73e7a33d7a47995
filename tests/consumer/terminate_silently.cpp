// A broken program that calls std::terminate: it must abort without a message, however it
// links the C++ library.
#include <console/lifecycle.h>

#include <exception>

namespace {

void Main() {
  std::terminate();
}

}  // namespace

int main(int Argument_Count, char** Arguments) {
  Console::Run_Program(Argument_Count, Arguments, {nullptr, &Main});
}
