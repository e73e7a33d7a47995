// The ptrace runs of the fault sweep, the short write and the count of system calls. x86-64
// Linux only.
#include "traced_run.h"

#if defined(__x86_64__) && defined(__linux__)

#include <fcntl.h>
#include <signal.h>
#include <sys/personality.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace Test_Support {

namespace {

// The signal to deliver, as ptrace takes it: in its pointer argument.
void* Signal_Argument(int Signal) {
  // ptrace takes the signal to deliver in its pointer argument.
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  return reinterpret_cast<void*>(static_cast<long>(Signal));
}

}  // namespace

// A file that cannot be opened gives an empty string, not an error.
std::string Read_File(const std::string& Path) {
  std::ifstream File(Path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>());
}

Traced_Run::Traced_Run(const std::string& Program, const std::string& Input_Path,
                       const std::string& Out, const std::string& Err) {
  // The child opens its files itself and truncates both outputs, so that nothing of an earlier run
  // is read back as this one's.
  Process_ = ::fork();
  if (Process_ == 0) {
    const int In = ::open(Input_Path.c_str(), O_RDONLY);
    const int Output = ::open(Out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int Error = ::open(Err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(In, 0);
    ::dup2(Output, 1);
    ::dup2(Error, 2);
    // The same addresses in every run, so that an instruction found in one is found again.
    (void)::personality(ADDR_NO_RANDOMIZE);
    ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    // execv wants pointers to non-const characters but does not change the strings.
    char* const Arguments[] = {const_cast<char*>(Program.c_str()), nullptr};
    ::execv(Program.c_str(), Arguments);
    ::_exit(127);
  }
  Wait();  // stopped at the exec
  // Under PTRACE_TRACEME a successful exec stops with SIGTRAP. Where ptrace is refused the program
  // runs to its end untraced, and where the exec fails the child exits with 127; both leave
  // Running_ false.
  Traced_ = Running_ && WIFSTOPPED(Status_) && WSTOPSIG(Status_) == SIGTRAP;
}

// Running_ changes only in Wait, so a program that was detached but never waited for is killed and
// reaped here too.
Traced_Run::~Traced_Run() {
  if (Running_) {
    ::kill(Process_, SIGKILL);
    Wait();
  }
}

// The kernel lists mappings in ascending order, so the first line that names the program has the
// lowest address: "555555554000-555555555000 r--p ..." gives 0x555555554000. Returns 0 when no
// line names it.
std::uintptr_t Traced_Run::Image_Start(const std::string& Program) const {
  std::ifstream Maps("/proc/" + std::to_string(Process_) + "/maps");
  // The kernel shows the resolved path, hence canonical. The leading space keeps a longer path
  // with the same ending from matching.
  const std::string Name = " " + std::filesystem::canonical(Program).string();
  for (std::string Line; std::getline(Maps, Line);) {
    if (Line.size() > Name.size() &&
        Line.compare(Line.size() - Name.size(), Name.size(), Name) == 0) {
      return std::stoull(Line.substr(0, Line.find('-')), nullptr, 16);
    }
  }
  return 0;
}

// The program must be stopped at the entry of a system call, as Run_Into_System_Call leaves it;
// the next PTRACE_SYSCALL stop is then that call's return.
void Traced_Run::Call_With_Third_Argument(unsigned long long Value) {
  user_regs_struct Registers;
  ::ptrace(PTRACE_GETREGS, Process_, nullptr, &Registers);
  const unsigned long long Original = Registers.rdx;
  Registers.rdx = Value;
  ::ptrace(PTRACE_SETREGS, Process_, nullptr, &Registers);
  ::ptrace(PTRACE_SYSCALL, Process_, nullptr, nullptr);
  Wait();
  // The program may have ended during the call, and then there are no registers to put back.
  if (!Running_) return;
  ::ptrace(PTRACE_GETREGS, Process_, nullptr, &Registers);
  // The registers were read afresh after the return, so the call's result in rax stays and only
  // rdx goes back.
  Registers.rdx = Original;
  ::ptrace(PTRACE_SETREGS, Process_, nullptr, &Registers);
}

void Traced_Run::Detach() {
  ::ptrace(PTRACE_DETACH, Process_, nullptr, nullptr);
  Detached_ = true;
}

// A Signal of 0 delivers nothing. True means only that the program is still alive, whatever signal
// it stopped with.
bool Traced_Run::Step(int Signal) {
  if (!Running_) return false;
  ::ptrace(PTRACE_SINGLESTEP, Process_, nullptr, Signal_Argument(Signal));
  Wait();
  return Running_;
}

std::uintptr_t Traced_Run::Instruction() const {
  user_regs_struct Registers;
  ::ptrace(PTRACE_GETREGS, Process_, nullptr, &Registers);
  return Registers.rip;
}

// With Passes 2, the first two hits are stepped over and the third returns true, the instruction
// not yet run. False also covers a stop for something other than the breakpoint: the program is
// then still alive, with its original code back in place.
bool Traced_Run::Run_To(std::uintptr_t Address, int Passes) {
  // NOLINTNEXTLINE(performance-no-int-to-ptr): an address of the traced program
  void* const Word_Address = reinterpret_cast<void*>(Address);
  // PTRACE_PEEKTEXT returns the word itself, which may be -1, so only errno tells a failure.
  errno = 0;
  const long Original = ::ptrace(PTRACE_PEEKTEXT, Process_, Word_Address, nullptr);
  if (errno != 0) return false;
  // x86 is little-endian, so the lowest byte is the one at Address. It becomes the one-byte
  // breakpoint instruction 0xCC: a word ending in 4855 ends in 48CC.
  const long Trap = static_cast<long>((static_cast<unsigned long>(Original) & ~0xFFUL) | 0xCCUL);
  for (int Pass = 0;; ++Pass) {
    // ptrace takes the word to write in its pointer argument.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    ::ptrace(PTRACE_POKETEXT, Process_, Word_Address, reinterpret_cast<void*>(Trap));
    ::ptrace(PTRACE_CONT, Process_, nullptr, nullptr);
    Wait();
    if (!Running_) return false;
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    ::ptrace(PTRACE_POKETEXT, Process_, Word_Address, reinterpret_cast<void*>(Original));
    user_regs_struct Registers;
    ::ptrace(PTRACE_GETREGS, Process_, nullptr, &Registers);
    // The processor has already passed the breakpoint byte when it traps, so rip stands at Address
    // + 1.
    if (WSTOPSIG(Status_) != SIGTRAP || Registers.rip != Address + 1) return false;
    // Moved back so that the restored instruction runs from its first byte.
    Registers.rip = Address;
    ::ptrace(PTRACE_SETREGS, Process_, nullptr, &Registers);
    if (Pass == Passes) return true;
    // Runs the original instruction before the next turn writes the breakpoint again; otherwise
    // the same trap would be hit with no progress.
    if (!Step()) return false;
  }
}

// The record must be set before the restart that injects the signal, and its si_signo must equal
// that signal, or the kernel puts a record of its own in its place.
void Traced_Run::Deliver_Fault(int Signal, int Code, std::uintptr_t Address, bool Keep_Tracing) {
  siginfo_t Fault;
  std::memset(&Fault, 0, sizeof Fault);
  Fault.si_signo = Signal;
  Fault.si_code = Code;
  // The address comes from no pointer: it is the fault's.
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  Fault.si_addr = reinterpret_cast<void*>(Address);
  ::ptrace(PTRACE_SETSIGINFO, Process_, nullptr, &Fault);
  if (Keep_Tracing) {
    Step(Signal);
  } else {
    ::ptrace(PTRACE_DETACH, Process_, nullptr, Signal_Argument(Signal));
    Detached_ = true;
  }
}

// Waits without resuming, so the program must have been detached or have ended already. Only one
// of Exit_Status and Signal is set, by the way the program ended.
Outcome Traced_Run::Finish(const std::string& Out, const std::string& Err) {
  while (Running_) Wait();
  Outcome Result;
  Result.Output = Read_File(Out);
  Result.Error = Read_File(Err);
  if (WIFEXITED(Status_)) Result.Exit_Status = WEXITSTATUS(Status_);
  if (WIFSIGNALED(Status_)) Result.Signal = WTERMSIG(Status_);
  return Result;
}

bool Traced_Run::Run_To_System_Call(const System_Call_Filter& Wanted, bool At_Entry) {
  // A call stops the program at its entry and again at its return, and the two stops look alike,
  // so they are told apart by counting. The count starts at an entry: a call that the program is
  // already inside must have returned before this runs.
  bool Entering = true;
  while (Running_) {
    ::ptrace(PTRACE_SYSCALL, Process_, nullptr, nullptr);
    Wait();
    // A stop for another signal is no system-call stop and must not turn Entering over.
    if (!Running_ || WSTOPSIG(Status_) != SIGTRAP) continue;
    user_regs_struct Registers;
    ::ptrace(PTRACE_GETREGS, Process_, nullptr, &Registers);
    // The filter sees only the side asked for, so a filter that counts, and always answers false,
    // counts each returned call once.
    if (Entering == At_Entry && Wanted(Registers)) return true;
    Entering = !Entering;
  }
  return false;
}

void Traced_Run::Wait() {
  while (::waitpid(Process_, &Status_, Detached_ ? 0 : __WALL) < 0 && errno == EINTR) {
  }
  // A mere stop leaves Running_ true, and the callers read its signal from Status_.
  Running_ = !WIFEXITED(Status_) && !WIFSIGNALED(Status_);
}

}  // namespace Test_Support

#endif
