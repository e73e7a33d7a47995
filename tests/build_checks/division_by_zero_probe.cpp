// What an integer division by zero does here, as a C++ program sees it: prints "SIGFPE"
// where the processor traps or its division helper raises that signal, "SIGTRAP" where the
// division arrives as a breakpoint, and "value" where it gives a number. Run at configure
// time, under the emulator in a cross build, for what the tests expect of the programs.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

volatile int Zero = 0;
volatile int Kept = 0;

extern "C" void On_Signal(int Signal) {
  const char* Name = Signal == SIGFPE ? "SIGFPE" : "SIGTRAP";
  (void)!::write(STDOUT_FILENO, Name, std::strlen(Name));
  ::_exit(0);
}

__attribute__((noinline, no_sanitize("undefined"))) int Divide(int Dividend, int Divisor) {
  return Dividend / Divisor;
}

}  // namespace

int main() {
  (void)::signal(SIGFPE, &On_Signal);
  (void)::signal(SIGTRAP, &On_Signal);
  Kept = Divide(1000, Zero);
  (void)std::fputs("value", stdout);
  return 0;
}
