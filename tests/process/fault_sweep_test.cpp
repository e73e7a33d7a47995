// Faults injected into a program at one instruction after another, from the installation of
// the fault hook to the end of the run: before the first guard, inside the guards, between a
// step that faulted and the step that reports it, and during the report. Whatever the
// instruction, the run must end with status 1, never by the signal, and with one whole report
// or the part of one that had begun. The program is single-stepped under ptrace and the
// fault delivered with the kernel's own code. x86-64 Linux, native builds only.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/syscall.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/program_run.h"
#include "support/report_patterns.h"
#include "support/traced_run.h"

namespace {

using namespace Test_Support;

#if defined(__SANITIZE_ADDRESS__)
constexpr const char* Not_Here = "the sanitizers install fault handlers of their own";
#elif !defined(__x86_64__) || !defined(__linux__)
constexpr const char* Not_Here = "the tracer reads x86-64 Linux registers";
#else
constexpr const char* Not_Here = nullptr;
#endif

const std::string Division_Report = "\nraised CONSTRAINT_ERROR : EXCEPTION_INT_DIVIDE_BY_ZERO\n";

#if defined(__x86_64__) && defined(__linux__)

bool Is_Prefix_Of(const std::string& Part, const std::string& Whole) {
  return Whole.compare(0, Part.size(), Part) == 0;
}

// The return from the fault hook's first handler: rt_sigaction for SIGSEGV.
bool Hook_Installed(const user_regs_struct& Registers) {
  return Registers.orig_rax == SYS_rt_sigaction && Registers.rdi == SIGSEGV;
}

// The return from the write of the first prompt.
bool Prompt_Written(const user_regs_struct& Registers) {
  return Registers.orig_rax == SYS_write && Registers.rdi == 1;
}

#endif

struct Sweep {
  std::string Input;
  int Signal;
  int Code;
  // The report that a fault may cut into, under way when it comes; empty for none.
  std::string Report_Cut_Into;
  // The message of the fault's own report.
  std::string Message;
  // Where the first fault goes: after the hook's installation, or after the first prompt.
  bool After_Prompt;
  // Whether a second fault follows the first one, the sweep then moving the second.
  bool Second_Fault;
  // Instructions swept one by one at the start of the sweep and at its end (the report),
  // every `Stride`-th in between.
  std::size_t Each_First;
  std::size_t Each_Last;
  std::size_t Stride;
};

// Faults at one point after another; returns the count of points swept, or -1 where ptrace
// is not allowed.
int Run_Sweep(const Sweep& Case, const std::string& Work) {
  int Points = 0;
#if defined(__x86_64__) && defined(__linux__)
  const std::string Input = Work + "/input";
  const std::string Out = Work + "/output";
  const std::string Err = Work + "/error";
  std::ofstream(Input, std::ios::binary) << Case.Input;
  // Where the sweep begins: after the hook's installation, or after the first prompt, a
  // first fault delivered there when the sweep moves a second one.
  const auto Start = [&](Traced_Run& Run) {
    if (!Run.Run_Past_System_Call(&Hook_Installed)) return false;
    if (Case.After_Prompt && !Run.Run_Past_System_Call(&Prompt_Written)) return false;
    // A signal is delivered with its code from a stop of the signal itself, such as a
    // single step's, not from a system call's stop: one instruction is stepped first.
    if (!Run.Step()) return false;
    if (Case.Second_Fault) Run.Deliver_Fault(Case.Signal, Case.Code, 1, true);
    return true;
  };
  // Every instruction from there to the end, once, one step at a time.
  std::vector<std::uintptr_t> Path;
  {
    Traced_Run Run(SHIFT_PROBE, Input, Out, Err);
    if (!Run.Traced()) return -1;
    if (!Start(Run)) {
      ADD_FAILURE() << "the sweep's starting point was not reached";
      return 0;
    }
    do {
      Path.push_back(Run.Instruction());
    } while (Run.Step());
  }
  std::map<std::uintptr_t, int> Passes_So_Far;
  for (std::size_t Step = 0; Step < Path.size(); ++Step) {
    const int Passes = Passes_So_Far[Path[Step]]++;
    if (Step >= Case.Each_First && Step + Case.Each_Last < Path.size() && Step % Case.Stride != 0) {
      continue;
    }
    Traced_Run Run(SHIFT_PROBE, Input, Out, Err);
    if (!Start(Run) || !Run.Run_To(Path[Step], Passes)) {
      ADD_FAILURE() << "instruction " << Step << " of the sweep was not reached";
      break;
    }
    // An odd address is an access violation at once, an even one after the probe above it.
    Run.Deliver_Fault(Case.Signal, Case.Code, Step % 2, false);
    const Outcome Result = Run.Finish(Out, Err);
    ++Points;

    // A whole report of the fault (a finalization that it failed reports its message as
    // PROGRAM_ERROR), or the part written of a report that it cut into.
    const std::regex Fault_Report("\nraised (CONSTRAINT_ERROR|PROGRAM_ERROR) : " + Case.Message +
                                  "\n");
    const bool Ended_Well =
        Result.Signal == 0 && Result.Exit_Status == 1 &&
        (std::regex_match(Result.Error, Fault_Report) ||
         (!Case.Report_Cut_Into.empty() && Is_Prefix_Of(Result.Error, Case.Report_Cut_Into)));
    if (!Ended_Well) {
      ADD_FAILURE() << "a fault " << Step << " instructions into the sweep (at 0x" << std::hex
                    << Path[Step] << std::dec << ") ended with signal " << Result.Signal
                    << ", status " << Result.Exit_Status << " and standard error "
                    << testing::PrintToString(Result.Error);
      break;
    }
  }
#else
  (void)Case;
  (void)Work;
#endif
  return Points;
}

#if defined(__x86_64__) && defined(__linux__)
// Where a function of the program lies, as offsets in its image: from its symbol table.
struct Code_Range {
  std::uintptr_t Start = 0;
  std::uintptr_t Size = 0;
};
Code_Range Function_In(const std::string& Program, const std::string& Mangled_Name) {
  const Outcome Symbols = Run_To_End(Invocation("nm", {"-S", "--defined-only", Program}));
  std::istringstream Lines(Symbols.Output);
  // "address size kind name"; a symbol without a size has three words.
  for (std::string Line; std::getline(Lines, Line);) {
    std::istringstream Words(Line);
    std::string Start, Size, Kind, Name;
    if (Words >> Start >> Size >> Kind >> Name && Name == Mangled_Name) {
      return {std::stoull(Start, nullptr, 16), std::stoull(Size, nullptr, 16)};
    }
  }
  return {};
}
#endif

// A second fault delivered at each instruction of Run_Program's own code after a first fault
// ended a step (its loop, where no guard is active and the first fault's handling is under
// way) ends the run at once: status 1 and no report, not a report of its own.
TEST(Fault_Sweep, A_Fault_Between_A_Faulted_Step_And_Its_Report_Ends_The_Run_At_Once) {
  if (Not_Here != nullptr) GTEST_SKIP() << Not_Here;
  if (Under_Emulator) GTEST_SKIP() << "qemu-user has no ptrace for its guest";
#if defined(__x86_64__) && defined(__linux__)
  const Code_Range Loop =
      Function_In(SHIFT_PROBE, "_ZN7Console11Run_ProgramEiPPcRKNS_13Program_PartsE");
  if (Loop.Size == 0) GTEST_SKIP() << "no symbol table to find Run_Program in (nm)";
  char Folder[] = "/tmp/fault_between_XXXXXX";
  ASSERT_NE(::mkdtemp(Folder), nullptr);
  const std::string Work = Folder;
  const std::string Input = Work + "/input";
  const std::string Out = Work + "/output";
  const std::string Err = Work + "/error";
  std::ofstream(Input, std::ios::binary) << "0\n";
  const auto After_First_Fault = [&](Traced_Run& Run) {
    if (!Run.Run_Past_System_Call(&Hook_Installed) || !Run.Run_Past_System_Call(&Prompt_Written) ||
        !Run.Step()) {
      return false;
    }
    Run.Deliver_Fault(SIGFPE, FPE_INTDIV, 1, true);
    return true;
  };
  // The instructions of the loop from the first fault to the end, with their passes so far.
  std::vector<std::pair<std::uintptr_t, int>> In_Loop;
  {
    Traced_Run Run(SHIFT_PROBE, Input, Out, Err);
    if (!Run.Traced()) GTEST_SKIP() << "ptrace is not allowed here";
    ASSERT_TRUE(After_First_Fault(Run));
    const std::uintptr_t Start = Run.Image_Start(SHIFT_PROBE) + Loop.Start;
    std::map<std::uintptr_t, int> Passes_So_Far;
    do {
      const std::uintptr_t At = Run.Instruction();
      const int Passes = Passes_So_Far[At]++;
      if (At >= Start && At < Start + Loop.Size) In_Loop.emplace_back(At, Passes);
    } while (Run.Step());
  }
  ASSERT_FALSE(In_Loop.empty()) << "the loop did not run after the fault";
  for (const auto& [At, Passes] : In_Loop) {
    SCOPED_TRACE(testing::Message() << "second fault at 0x" << std::hex << At);
    Traced_Run Run(SHIFT_PROBE, Input, Out, Err);
    ASSERT_TRUE(After_First_Fault(Run) && Run.Run_To(At, Passes));
    Run.Deliver_Fault(SIGSEGV, SEGV_MAPERR, 1, false);
    const Outcome Result = Run.Finish(Out, Err);
    EXPECT_EQ(Result.Signal, 0);
    EXPECT_EQ(Result.Exit_Status, 1);
    EXPECT_EQ(Result.Error, "");
  }
  std::filesystem::remove_all(Work);
#endif
}

TEST(Fault_Sweep, Every_Instruction_Ends_With_Status_1_And_A_Report) {
  if (Not_Here != nullptr) GTEST_SKIP() << Not_Here;
  if (Under_Emulator) GTEST_SKIP() << "qemu-user has no ptrace for its guest";
  char Folder[] = "/tmp/fault_sweep_XXXXXX";
  ASSERT_NE(::mkdtemp(Folder), nullptr);
  Invocation Rejected(SHIFT_PROBE);
  Rejected.Input = "x\n";
  const std::string Rejection_Report = Run_To_End(Rejected).Error;
  // One by one where no guard is active: the rest of the hook's installation and the way
  // to the first guard (some 520 instructions of shift_probe), and between a step that faulted
  // and the step that reports it (some 60, about 230 into the handling of a fault); and the
  // last instructions of a report. Sampled in between, so that the test stays within seconds.
  const Sweep Cases[] = {
      // From the hook's installation through the start-up, the prompt and a normal end.
      {"0\n", SIGSEGV, SEGV_MAPERR, "", "EXCEPTION_ACCESS_VIOLATION", false, false, 600, 150, 13},
      // Through the report of a rejected number.
      {"x\n", SIGFPE, FPE_INTDIV, Rejection_Report, "EXCEPTION_INT_DIVIDE_BY_ZERO", true, false, 50,
       300, 257},
      // A second fault through the handling and the report of a first one.
      {"0\n", SIGFPE, FPE_INTDIV, Division_Report, "EXCEPTION_INT_DIVIDE_BY_ZERO", true, true, 400,
       150, 13},
  };
  for (const Sweep& Each : Cases) {
    SCOPED_TRACE(testing::Message() << "input " << testing::PrintToString(Each.Input)
                                    << (Each.Second_Fault ? ", second fault" : ""));
    const int Points = Run_Sweep(Each, Folder);
    if (Points < 0) GTEST_SKIP() << "ptrace is not allowed here";
    EXPECT_GT(Points, 100);
  }
  std::filesystem::remove_all(Folder);
}

}  // namespace
