// A start-up whose fault handling, or whose keeping of a failed write from ending the process
// (SIGPIPE, SIGXFSZ ignored), the system refuses in part: the program does not run, since a
// fault or a failed write could end it without a report. It ends at once, before its first
// prompt, with the report of its start-up and status 1. The refusals come from a seccomp
// filter. Linux.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/syscall.h>

#include <regex>
#include <string>

#include "support/program_cases.h"
#include "support/program_run.h"
#include "support/report_patterns.h"

namespace {

using namespace Test_Support;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool Sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool Sanitized = true;
#else
constexpr bool Sanitized = false;
#endif
#else
constexpr bool Sanitized = false;
#endif

TEST(Start_Up, A_Refused_Part_Of_The_Signal_Handling_Ends_The_Run_Before_The_First_Prompt) {
  if (Under_Emulator) {
    GTEST_SKIP() << "qemu-user makes the guest's signal system calls itself, and the filter "
                    "would refuse them to the emulator";
  }
  struct Case {
    std::string Refused;
    Refused_System_Call Call;
    bool Runs;  // the refusal touches nothing of the fault handling: the dialogue runs
  };
  const Case Cases[] = {
      {"the fault stack", {SYS_sigaltstack}, false},
      {"the handler of SIGTRAP", {SYS_rt_sigaction, SIGTRAP}, false},
      {"the handler of SIGSEGV", {SYS_rt_sigaction, SIGSEGV}, false},
      {"the unblocking", {SYS_rt_sigprocmask, SIG_UNBLOCK}, false},
      {"the ignoring of SIGPIPE", {SYS_rt_sigaction, SIGPIPE}, false},
      {"the ignoring of SIGXFSZ", {SYS_rt_sigaction, SIGXFSZ}, false},
      {"a handler of SIGUSR1", {SYS_rt_sigaction, SIGUSR1}, true},
  };
  for (const Program_Case& Program : Both_Programs) {
    for (const Case& Each : Cases) {
      SCOPED_TRACE(std::string(Program.Program) + ", refused: " + Each.Refused);
      // AddressSanitizer sets an alternate stack of its own as it starts, and its own handler
      // of SIGSEGV, and stops the program when either is refused.
      if (Sanitized && (Each.Call.Number == SYS_sigaltstack || Each.Call.First_Argument == SIGSEGV))
        continue;
      Invocation Call(Program.Program);
      Call.Input = Program.Ending_Answer;
      Call.Refused_Calls = {Each.Call};
      const Outcome Result = Run_To_End(Call);
      if (Result.Exit_Status == Refusals_Not_Set_Up) GTEST_SKIP() << "no seccomp filter here";
      if (Each.Runs) {
        EXPECT_EQ(Result.Output, Program.Prompt + "\n");
        EXPECT_EQ(Result.Error, "");
        EXPECT_EQ(Result.Exit_Status, 0);
      } else {
        EXPECT_EQ(Result.Output, "");
        EXPECT_TRUE(std::regex_match(Result.Error, std::regex(Report("PROGRAM_ERROR", Place))))
            << Result.Error;
        EXPECT_EQ(Result.Exit_Status, 1);
      }
    }
  }
}

}  // namespace
