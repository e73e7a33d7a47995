// The platform layer raising through a facility above it: the public header of failures is
// the failures facility's, which the platform layer does not link.
#include <console/failure.h>

void Raise_From_The_Platform() {
  Console::Raise_Here(Console::PROGRAM_ERROR);
}
