// The platform layer on Linux with glibc (what configure checks for it is in
// cmake/platform_checks.cmake): standard streams through read and write, the C heap, and
// faults arriving as signals.
//
// Signal safety: `On_Fault_Signal` and everything it calls (the fault callback, the fault
// table, the failure record, `Leave_To_Guard`) runs inside a signal handler. It may only
// touch static data and make async-signal-safe calls; it never allocates, locks or throws,
// and it leaves by siglongjmp to the guarded frame, or, with no guard active, ends the
// process. `Exit_Immediately` is signal-safe too.
#include <fenv.h>
#include <fpu_control.h>
#include <malloc.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <iterator>

#include "guard_chain.h"
#include "platform/platform.h"
#include "platform/standard_write.h"

namespace Console::Platform {
namespace {

// The streams are numbered as their descriptors.
static_assert(static_cast<int>(Standard_Stream::Input) == STDIN_FILENO &&
              static_cast<int>(Standard_Stream::Output) == STDOUT_FILENO &&
              static_cast<int>(Standard_Stream::Error) == STDERR_FILENO);

constexpr int Descriptor_Of(Standard_Stream Stream) {
  return static_cast<int>(Stream);
}

// A parent may leave a standard stream non-blocking: "try again later" is no failure, so
// wait until the descriptor is ready. False when even waiting fails.
bool Wait_Until_Ready(int Descriptor, short Events) {
  pollfd Watched[] = {{Descriptor, Events, 0}};
  for (;;) {
    if (::poll(Watched, std::size(Watched), -1) >= 0) return true;
    if (errno != EINTR) return false;
  }
}

bool Is_Try_Again(int Error) {
  return Error == EAGAIN || Error == EWOULDBLOCK;
}

Fault_Callback Fault_Callback_Installed = nullptr;

// A stack overflow leaves no room on the thread's own stack; the handler runs here instead.
// Static, so that it never comes from the heap.
alignas(16) unsigned char Fault_Stack[64 * 1024];

constexpr int Fault_Signals[] = {SIGSEGV,  SIGBUS, SIGFPE, SIGILL, SIGTRAP,
#ifdef SIGSTKFLT
                                 SIGSTKFLT
#endif
};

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

// How many faults the callback is handling at once: the fault handler's probe of memory
// (`Probe_Under_Way` set) may fault once inside it. A fault past that means the handling
// itself faults, and would only fault again.
volatile sig_atomic_t Faults_Being_Handled = 0;
constexpr sig_atomic_t Faults_Handled_At_Once = 2;

void On_Fault_Signal(int Signal, siginfo_t* Info, void*) {
  // A signal that a process sent (kill, sigqueue, tgkill) is no fault: it takes the default
  // action.
  if (Info->si_code <= 0) {
    struct sigaction Default = {};
    Default.sa_handler = SIG_DFL;
    (void)::sigaction(Signal, &Default, nullptr);
    (void)::raise(Signal);
    return;
  }
  Faults_Being_Handled = Faults_Being_Handled + 1;
  if (Faults_Being_Handled > Faults_Handled_At_Once) Exit_Immediately(1);
  const Fault_Report Fault{Fault_Code_For(Signal, Info->si_code),
                           reinterpret_cast<std::uintptr_t>(Info->si_addr), Guard_Active()};
  Fault_Callback_Installed(Fault);
}

}  // namespace

#if defined(__ARM_EABI__)
// 32-bit ARM divides in a helper of the compiler's library, which calls __aeabi_idiv0 (or
// __aeabi_ldiv0 for 64-bit operands) on a zero divisor. The library's own raises SIGFPE with
// raise(), which arrives as a signal that a process sent, and no fault. These stand in for
// it (this object is in every program before the compiler's library is searched) and report
// the division as a processor that traps does: SIGFPE with FPE_INTDIV, to this thread.
namespace {

void Fault_On_Division_By_Zero() {
  siginfo_t Fault = {};
  Fault.si_signo = SIGFPE;
  Fault.si_code = FPE_INTDIV;
  (void)::syscall(SYS_rt_tgsigqueueinfo, ::getpid(), ::syscall(SYS_gettid), SIGFPE, &Fault);
}

}  // namespace

// The names and signatures are the ARM run-time ABI's.
// NOLINTBEGIN(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
extern "C" int __aeabi_idiv0(int Return_Value) {
  Fault_On_Division_By_Zero();
  return Return_Value;
}

extern "C" long long __aeabi_ldiv0(long long Return_Value) {
  Fault_On_Division_By_Zero();
  return Return_Value;
}
// NOLINTEND(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
#endif

long Read(Standard_Stream Stream, unsigned char* Buffer, std::size_t Capacity) {
  const int Descriptor = Descriptor_Of(Stream);
  for (;;) {
    const ssize_t Count = ::read(Descriptor, Buffer, Capacity);
    if (Count >= 0) return static_cast<long>(Count);
    if (Is_Try_Again(errno)) {
      if (!Wait_Until_Ready(Descriptor, POLLIN)) return Read_Failed;
    } else if (errno != EINTR) {
      return Read_Failed;
    }
  }
}

#if defined(__x86_64__)
static_assert(SYS_write == X86_64_Write_System_Call);
#endif

long C_Library_Write(int Descriptor, const char* Data, std::size_t Length) {
  const long Result = ::write(Descriptor, Data, Length);
  return Result < 0 ? -errno : Result;
}

bool Write_Rest(int Descriptor, const char* Data, std::size_t Length, long Count) {
  for (;;) {
    if (Count < 0) {
      if (Is_Try_Again(static_cast<int>(-Count))) {
        if (!Wait_Until_Ready(Descriptor, POLLOUT)) return false;
      } else if (Count != -EINTR) {
        return false;  // EPIPE, ENOSPC, EFBIG past a size limit, EBADF, ...
      }
    } else if (Count == 0) {
      return false;
    } else {
      Data += Count;
      Length -= static_cast<std::size_t>(Count);
      if (Length == 0) return true;
    }
    Count = System_Write(Descriptor, Data, Length);
  }
}

bool Write(Standard_Stream Stream, const char* Data, std::size_t Length) {
  return Write_Standard(Stream, Data, Length);
}

bool Is_Regular_File(Standard_Stream Stream) {
  struct stat Status;
  return ::fstat(Descriptor_Of(Stream), &Status) == 0 && S_ISREG(Status.st_mode);
}

void Give_Back_Input(std::size_t Unread) {
  if (Unread != 0) (void)::lseek(STDIN_FILENO, -static_cast<off_t>(Unread), SEEK_CUR);
}

bool Keep_Write_Failures_From_Ending_Process() {
  struct sigaction Action = {};
  Action.sa_handler = SIG_IGN;
  sigemptyset(&Action.sa_mask);
  const bool Pipe_Kept = ::sigaction(SIGPIPE, &Action, nullptr) == 0;
  // Past a file-size limit the write then fails with EFBIG instead.
  const bool Size_Limit_Kept = ::sigaction(SIGXFSZ, &Action, nullptr) == 0;
  return Pipe_Kept && Size_Limit_Kept;
}

void Reset_Floating_Point() {
#if defined(CONSOLE_RESET_FLOATING_POINT_BY_CONTROL_WORD)
  // Where libm would have to stay a shared library only for fesetenv, the C library's
  // control word does it: the default rounding, every exception masked. With the hard-float
  // ABI it is the whole status and control register (ppc64el: mtfsf of the FPSCR, flags
  // included); with the soft-float ABI (armel) it does nothing, as the processor's floating
  // point then never runs.
  // The C library's macro mixes signed and unsigned constants (ppc64el).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wconversion"
  _FPU_SETCW(_FPU_DEFAULT);
#pragma GCC diagnostic pop
#else
  ::fesetenv(FE_DFL_ENV);
#endif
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

bool Install_Fault_Hook(Fault_Callback Callback) {
  Fault_Callback_Installed = Callback;

  // Each part is set even when one before it was refused: every handler in place still
  // reports its faults while the refusal itself is reported.
  stack_t Stack = {};
  Stack.ss_sp = Fault_Stack;
  Stack.ss_size = sizeof Fault_Stack;
  bool Installed = ::sigaltstack(&Stack, nullptr) == 0;

  struct sigaction Action = {};
  Action.sa_sigaction = &On_Fault_Signal;
  // SA_NODEFER: the probe of the fault handler may fault once more inside it.
  Action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
  sigemptyset(&Action.sa_mask);
  // The mask survives exec: a fault signal that the parent blocked would kill the process
  // at once, past the handler. The parent's mask stays as it was for every other signal.
  sigset_t Faults;
  sigemptyset(&Faults);
  for (const int Signal : Fault_Signals) {
    if (::sigaction(Signal, &Action, nullptr) != 0) Installed = false;
    sigaddset(&Faults, Signal);
  }
  if (::sigprocmask(SIG_UNBLOCK, &Faults, nullptr) != 0) Installed = false;
  return Installed;
}

// The fault handler's probe, a read with `Probe_Under_Way` set, is the test here: a fault
// inside the handler runs the handler again, on the same alternate stack.
Readability Query_Readability(std::uintptr_t) {
  return Readability::Unknown;
}

void Recover_From_Fault() {
  Faults_Being_Handled = 0;
}

void Exit_Process(int Status) {
  std::exit(Status);
}

void Exit_Immediately(int Status) {
  ::_exit(Status);
}

}  // namespace Console::Platform
