// How a test starts a program of this build: through the emulator of a cross build
// (qemu-user, PROBES_PROGRAM_EMULATOR), and what the emulator adds to its standard error.
// POSIX only.
#pragma once

#include <string>
#include <vector>

namespace Test_Support::Posix {

/// The command line that starts `Program` with its arguments, null-terminated for execvp:
/// through the emulator when there is one, unless the program is one of this machine's own
/// (`Host_Program`). The words point into the strings given and the emulator's own.
std::vector<char*> Command_Line(const std::string& Program,
                                const std::vector<std::string>& Program_Arguments,
                                bool Host_Program = false);

/// Takes out of `Error` the line that qemu-user adds when the program it runs dies by a
/// signal; nothing for a native build.
void Drop_Emulator_Signal_Line(std::string& Error);

}  // namespace Test_Support::Posix
