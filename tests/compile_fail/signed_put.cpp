// Must not compile: Number_IO writes the images of unsigned numbers only. The build's test
// expects the compiler to name the constraint that the call does not meet.
#include <console/number_io.h>

void Write_A_Signed_Number() {
  const Console::Number_IO<Console::Integer> Integer_IO;
  Integer_IO.Put(-5);
}
