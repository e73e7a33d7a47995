// Faults that the test program delivers to itself the way the platform delivers real ones,
// one for each row of the fault table.
#pragma once

#include <cstdint>

namespace Test_Program {

/// Delivers the fault that the arguments after the scenario name: on POSIX a signal, its
/// code and a data address ("readable+N" for N bytes into `Readable_Pages`, whose second page
/// can be read); on Windows a structured-exception code and, for an access violation, the
/// data address in the same form.
void Inject_Fault(int Argument_Count, char** Arguments, const unsigned char* Readable_Pages);

/// Delivers an access violation at `Address`, as a fault of the memory system reports it.
void Inject_Access_Violation(std::uintptr_t Address);

/// Makes a signal that another process sends (SIGUSR1 on POSIX) interrupt what the program
/// waits in, instead of ending it: the program then goes on. Nothing on Windows.
void Let_Signals_Interrupt_Waits();

/// Ends the program by a signal once `Seconds` have passed (POSIX; nothing on Windows).
void End_After_Seconds(unsigned Seconds);

/// Unmasks the floating-point division by zero, as a program may before it hands over to the
/// runtime. False where the processor does not trap on it (ARM, RISC-V).
bool Unmask_Float_Division_By_Zero();

/// The address an argument names: "readable+N", or a number.
std::uintptr_t Address_Argument(const char* Argument, const unsigned char* Readable_Pages);

}  // namespace Test_Program
