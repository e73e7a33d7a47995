// Faults as signals with the kernel's own codes, queued to the program's own thread: a
// signal that a process sends with kill carries no such code and is no fault.
#include <fenv.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "injected_fault.h"

namespace Test_Program {
namespace {

void Send_To_Self(int Signal, int Code, std::uintptr_t Address) {
  siginfo_t Info;
  std::memset(&Info, 0, sizeof Info);
  Info.si_signo = Signal;
  Info.si_code = Code;
  // The address is a number on purpose: faults at addresses nothing points to.
  Info.si_addr = reinterpret_cast<void*>(Address);  // NOLINT(performance-no-int-to-ptr)
  syscall(SYS_rt_tgsigqueueinfo, getpid(), gettid(), Signal, &Info);
}

void Ignore_Interruption(int) {}

}  // namespace

void Let_Signals_Interrupt_Waits() {
  struct sigaction Action = {};
  Action.sa_handler = &Ignore_Interruption;  // no SA_RESTART: a wait returns with EINTR
  sigemptyset(&Action.sa_mask);
  sigaction(SIGUSR1, &Action, nullptr);
}

void Inject_Fault(int Argument_Count, char** Arguments, const unsigned char* Readable_Pages) {
  if (Argument_Count < 5) std::abort();
  Send_To_Self(static_cast<int>(std::strtol(Arguments[2], nullptr, 10)),
               static_cast<int>(std::strtol(Arguments[3], nullptr, 10)),
               Address_Argument(Arguments[4], Readable_Pages));
}

void End_After_Seconds(unsigned Seconds) {
  (void)::alarm(Seconds);
}

bool Unmask_Float_Division_By_Zero() {
  return feenableexcept(FE_DIVBYZERO) != -1;
}

void Inject_Access_Violation(std::uintptr_t Address) {
  Send_To_Self(SIGSEGV, SEGV_MAPERR, Address);
}

}  // namespace Test_Program
