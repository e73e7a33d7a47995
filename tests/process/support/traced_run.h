// A program run under ptrace from its exec, on x86-64 Linux: to a system call, one
// instruction at a time, or to an instruction by a breakpoint, with a fault delivered as the
// kernel delivers one, or a system call's arguments changed on its way in.
#pragma once

#if defined(__x86_64__) && defined(__linux__)

#include <sys/types.h>
#include <sys/user.h>

#include <cstdint>
#include <functional>
#include <string>

#include "program_run.h"

namespace Test_Support {

/// The whole content of a file.
std::string Read_File(const std::string& Path);

/// A program run under ptrace from its exec, its input from a file and its outputs to files.
class Traced_Run {
 public:
  Traced_Run(const std::string& Program, const std::string& Input_Path, const std::string& Out,
             const std::string& Err);
  ~Traced_Run();
  Traced_Run(const Traced_Run&) = delete;
  Traced_Run& operator=(const Traced_Run&) = delete;

  /// Whether the program came under the tracer: not where ptrace is not allowed.
  bool Traced() const { return Traced_; }

  /// Where the program's image begins in memory: the start of its first mapping.
  std::uintptr_t Image_Start(const std::string& Program) const;

  /// Which system calls a run stops at: `Wanted` sees the registers as the call is entered
  /// or has returned.
  using System_Call_Filter = std::function<bool(const user_regs_struct& Registers)>;

  /// Runs from system call to system call until one that `Wanted` accepts has returned.
  bool Run_Past_System_Call(const System_Call_Filter& Wanted) {
    return Run_To_System_Call(Wanted, false);
  }

  /// The same, stopping as it enters the system call, whose arguments can then be changed.
  bool Run_Into_System_Call(const System_Call_Filter& Wanted) {
    return Run_To_System_Call(Wanted, true);
  }

  /// Runs the system call being entered with another third argument. The register that held
  /// it is given back its value on the way out, as the kernel keeps it: the program may count
  /// on that.
  void Call_With_Third_Argument(unsigned long long Value);

  /// Lets the program go on by itself.
  void Detach();

  /// One instruction; false once the program has ended.
  bool Step(int Signal = 0);

  /// Where the program stands.
  std::uintptr_t Instruction() const;

  /// Runs until the instruction at `Address` is about to run for the time after `Passes`
  /// earlier ones, with a breakpoint there: far fewer stops than a step at a time. False
  /// once the program has ended.
  bool Run_To(std::uintptr_t Address, int Passes);

  /// Delivers `Signal` with the kernel's `Code`, as the processor would have raised it here;
  /// with `Keep_Tracing` the program stops again at the handler's first instruction.
  void Deliver_Fault(int Signal, int Code, std::uintptr_t Address, bool Keep_Tracing);

  /// The end of the program, once detached.
  Outcome Finish(const std::string& Out, const std::string& Err);

 private:
  bool Run_To_System_Call(const System_Call_Filter& Wanted, bool At_Entry);
  void Wait();

  pid_t Process_ = -1;
  int Status_ = 0;
  bool Running_ = true;
  bool Detached_ = false;
  bool Traced_ = false;
};

}  // namespace Test_Support

#endif
