// Faults delivered through ptrace.
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/wait.h>

#include <cstring>
#include <stdexcept>

#include "debugger_fault.h"

namespace Test_Support {

bool Deliver_Fault_As_Debugger(Child& Program, int Signal, int Code) {
  const auto Id = static_cast<pid_t>(Program.Process());
  // A refused attach leaves the child untouched, so the caller can skip; every later failure
  // throws.
  if (::ptrace(PTRACE_ATTACH, Id, nullptr, nullptr) != 0) return false;
  int Status = 0;
  // The attach only requests the stop; the signal information can be set only once the child has
  // stopped.
  if (::waitpid(Id, &Status, 0) != Id) throw std::runtime_error("the child did not stop");
  siginfo_t Fault;
  std::memset(&Fault, 0, sizeof Fault);
  Fault.si_signo = Signal;
  Fault.si_code = Code;
  Fault.si_addr = nullptr;
  // ptrace takes the signal to deliver in its pointer argument.
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  void* const Signal_To_Deliver = reinterpret_cast<void*>(static_cast<long>(Signal));
  // The order matters: detaching resumes the child with the signal, so its information must be in
  // place before.
  if (::ptrace(PTRACE_SETSIGINFO, Id, nullptr, &Fault) != 0 ||
      ::ptrace(PTRACE_DETACH, Id, nullptr, Signal_To_Deliver) != 0) {
    throw std::runtime_error("the fault could not be delivered");
  }
  return true;
}

}  // namespace Test_Support
