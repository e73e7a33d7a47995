// Faults as structured exceptions raised with their codes; an access violation carries the
// data address where the processor would put it.
#include <float.h>
#include <windows.h>

#include <cstdlib>

#include "injected_fault.h"

namespace Test_Program {

void Inject_Fault(int Argument_Count, char** Arguments, const unsigned char* Readable_Pages) {
  if (Argument_Count < 3) std::abort();
  const auto Code = static_cast<DWORD>(std::strtoul(Arguments[2], nullptr, 0));
  if (Code == EXCEPTION_ACCESS_VIOLATION && Argument_Count > 3) {
    Inject_Access_Violation(Address_Argument(Arguments[3], Readable_Pages));
    return;
  }
  ::RaiseException(Code, 0, 0, nullptr);
}

void Let_Signals_Interrupt_Waits() {}

void End_After_Seconds(unsigned Seconds) {
  (void)Seconds;
}

bool Unmask_Float_Division_By_Zero() {
  unsigned int Control = 0;
  return _controlfp_s(&Control, _MCW_EM & ~static_cast<unsigned int>(_EM_ZERODIVIDE), _MCW_EM) == 0;
}

void Inject_Access_Violation(std::uintptr_t Address) {
  const ULONG_PTR Information[2] = {0, static_cast<ULONG_PTR>(Address)};
  ::RaiseException(EXCEPTION_ACCESS_VIOLATION, 0, 2, Information);
}

}  // namespace Test_Program
