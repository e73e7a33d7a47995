// The platform layer on POSIX systems (Linux first): standard streams through read and
// write, the C heap, and faults arriving as signals.
//
// Signal safety: `On_Fault_Signal` and everything it calls (the fault callback, the fault
// table, the failure record, `Leave_To_Guard`) runs inside a signal handler. It may only
// touch static data and make async-signal-safe calls; it never allocates, locks or throws,
// and it leaves by siglongjmp to the guarded frame.
#include <fenv.h>
#include <malloc.h>
#include <setjmp.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <initializer_list>

#include "fault_table.h"
#include "platform.h"

namespace Console::Platform {
namespace {

int Descriptor_Of(Standard_Stream Stream) {
  switch (Stream) {
    case Standard_Stream::Input:
      return STDIN_FILENO;
    case Standard_Stream::Output:
      return STDOUT_FILENO;
    case Standard_Stream::Error:
      return STDERR_FILENO;
  }
  return -1;
}

Fault_Callback Fault_Callback_Installed = nullptr;
sigjmp_buf* Active_Guard = nullptr;

// A stack overflow leaves no room on the thread's own stack; the handler runs here instead.
// Static, so that it never comes from the heap.
alignas(16) unsigned char Fault_Stack[64 * 1024];

// Which row of the fault table a signal stands for. A code that the table does not list
// (an inexact result, an illegal instruction, a breakpoint) ends as "unhandled signal".
std::uint32_t Fault_Code_For(int Signal, int Code) {
  switch (Signal) {
    case SIGSEGV:
      return Fault_Code::Access_Violation;
    case SIGBUS:
      return Code == BUS_ADRALN ? Fault_Code::Datatype_Misalignment : Fault_Code::Access_Violation;
    case SIGFPE:
      switch (Code) {
        case FPE_INTDIV:
          return Fault_Code::Integer_Divide_By_Zero;
        case FPE_INTOVF:
          return Fault_Code::Integer_Overflow;
        case FPE_FLTDIV:
          return Fault_Code::Float_Divide_By_Zero;
        case FPE_FLTOVF:
          return Fault_Code::Float_Overflow;
        case FPE_FLTUND:
          return Fault_Code::Float_Underflow;
        case FPE_FLTINV:
          return Fault_Code::Float_Invalid_Operation;
        case FPE_FLTSUB:
          return Fault_Code::Array_Bounds_Exceeded;
        default:
          return Fault_Code::Float_Inexact_Result;
      }
    case SIGILL:
      return Code == ILL_PRVOPC || Code == ILL_PRVREG ? Fault_Code::Privileged_Instruction
                                                      : Fault_Code::Illegal_Instruction;
    case SIGTRAP:
      return Code == TRAP_TRACE ? Fault_Code::Single_Step : Fault_Code::Breakpoint;
#ifdef SIGSTKFLT
    case SIGSTKFLT:
      return Fault_Code::Float_Stack_Check;
#endif
  }
  return 0;
}

void On_Fault_Signal(int Signal, siginfo_t* Info, void*) {
  // A signal that a process sent (kill, sigqueue, tgkill) is no fault: the default action.
  if (Info->si_code <= 0) {
    signal(Signal, SIG_DFL);
    raise(Signal);
    return;
  }
  const Fault_Report Fault{Fault_Code_For(Signal, Info->si_code),
                           reinterpret_cast<std::uintptr_t>(Info->si_addr)};
  Fault_Callback_Installed(Fault);
}

}  // namespace

long Read(Standard_Stream Stream, unsigned char* Buffer, std::size_t Capacity) {
  for (;;) {
    const ssize_t Count = ::read(Descriptor_Of(Stream), Buffer, Capacity);
    if (Count >= 0) return static_cast<long>(Count);
    if (errno != EINTR) return Read_Failed;
  }
}

bool Write(Standard_Stream Stream, const char* Data, std::size_t Length) {
  while (Length != 0) {
    const ssize_t Count = ::write(Descriptor_Of(Stream), Data, Length);
    if (Count < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (Count == 0) return false;
    Data += Count;
    Length -= static_cast<std::size_t>(Count);
  }
  return true;
}

bool Is_Regular_File(Standard_Stream Stream) {
  struct stat Status;
  return ::fstat(Descriptor_Of(Stream), &Status) == 0 && S_ISREG(Status.st_mode);
}

void Keep_Broken_Pipes_From_Ending_Process() {
  struct sigaction Action = {};
  Action.sa_handler = SIG_IGN;
  sigemptyset(&Action.sa_mask);
  ::sigaction(SIGPIPE, &Action, nullptr);
}

void Reset_Floating_Point() {
  ::fesetenv(FE_DFL_ENV);
}

const char* Environment_Value(const char* Name) {
  return std::getenv(Name);
}

void* Heap_Take(std::size_t Size, std::size_t Alignment) {
  if (Alignment == 0) return std::malloc(Size);
  void* Block = nullptr;
  return ::posix_memalign(&Block, Alignment, Size) == 0 ? Block : nullptr;
}

std::size_t Heap_Usable_Size(void* Block, std::size_t) {
  return ::malloc_usable_size(Block);
}

void Heap_Release(void* Block, std::size_t) {
  std::free(Block);
}

void Install_Fault_Hook(Fault_Callback Callback) {
  Fault_Callback_Installed = Callback;

  stack_t Stack = {};
  Stack.ss_sp = Fault_Stack;
  Stack.ss_size = sizeof Fault_Stack;
  ::sigaltstack(&Stack, nullptr);

  struct sigaction Action = {};
  Action.sa_sigaction = &On_Fault_Signal;
  // SA_NODEFER: the probe of the fault handler may fault once more inside it.
  Action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
  sigemptyset(&Action.sa_mask);
  for (const int Signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP,
#ifdef SIGSTKFLT
                           SIGSTKFLT
#endif
       }) {
    ::sigaction(Signal, &Action, nullptr);
  }
}

bool Run_Guarded(void (*Body)()) {
  sigjmp_buf Guard;
  sigjmp_buf* const Enclosing_Guard = Active_Guard;
  // The mask needs no saving: with SA_NODEFER the handler blocks nothing.
  if (sigsetjmp(Guard, 0) != 0) {
    Active_Guard = Enclosing_Guard;
    return false;
  }
  Active_Guard = &Guard;
  try {
    Body();
  } catch (...) {
    Active_Guard = Enclosing_Guard;
    throw;
  }
  Active_Guard = Enclosing_Guard;
  return true;
}

void Leave_To_Guard() {
  siglongjmp(*Active_Guard, 1);
}

void Exit_Process(int Status) {
  std::exit(Status);
}

}  // namespace Console::Platform
