// Faults as a POSIX system delivers them: one signal and code for each row of the fault table,
// signals that other processes send (no faults), and a fault that a debugger delivers with
// the kernel's own code. POSIX only.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/wait.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/debugger_fault.h"
#include "support/program_run.h"
#include "support/report_patterns.h"

namespace {

using namespace Test_Support;

const std::string Overflow =
    "\nraised STORAGE_ERROR : stack overflow (or erroneous memory access)\n";
const std::string Violation = "\nraised PROGRAM_ERROR : EXCEPTION_ACCESS_VIOLATION\n";
const std::string Unhandled = "\nraised PROGRAM_ERROR : unhandled signal\n";

Outcome Run_Test_Program(const std::vector<std::string>& Arguments) {
  Invocation Call(CONSOLE_TEST_PROGRAM, Arguments);
  return Run_To_End(Call);
}

TEST(Signals, Each_Signal_Code_Stands_For_Its_Row) {
  struct Case {
    int Signal;
    int Code;
    std::string Address;
    std::string Report;
  };
  const Case Cases[] = {
      {SIGSEGV, SEGV_MAPERR, "readable+0", Overflow},
      {SIGSEGV, SEGV_MAPERR, "readable+4", Overflow},
      {SIGSEGV, SEGV_MAPERR, "readable+2", Violation},
      {SIGSEGV, SEGV_MAPERR, "0x1001", Violation},
      {SIGSEGV, SEGV_ACCERR, "0x10", Violation},
      {SIGBUS, BUS_ADRERR, "0x2", Violation},
      {SIGBUS, BUS_ADRALN, "0x0", "\nraised CONSTRAINT_ERROR : EXCEPTION_DATATYPE_MISALIGNMENT\n"},
      {SIGFPE, FPE_INTDIV, "0", "\nraised CONSTRAINT_ERROR : EXCEPTION_INT_DIVIDE_BY_ZERO\n"},
      {SIGFPE, FPE_INTOVF, "0", "\nraised CONSTRAINT_ERROR : EXCEPTION_INT_OVERFLOW\n"},
      {SIGFPE, FPE_FLTDIV, "0", "\nraised CONSTRAINT_ERROR : EXCEPTION_FLT_DIVIDE_BY_ZERO\n"},
      {SIGFPE, FPE_FLTOVF, "0", "\nraised CONSTRAINT_ERROR : EXCEPTION_FLT_OVERFLOW\n"},
      {SIGFPE, FPE_FLTUND, "0", "\nraised CONSTRAINT_ERROR : EXCEPTION_FLT_UNDERFLOW\n"},
      {SIGFPE, FPE_FLTINV, "0", "\nraised CONSTRAINT_ERROR : EXCEPTION_FLT_INVALID_OPERATION\n"},
      {SIGFPE, FPE_FLTSUB, "0", "\nraised CONSTRAINT_ERROR : EXCEPTION_ARRAY_BOUNDS_EXCEEDED\n"},
      {SIGFPE, FPE_FLTRES, "0", Unhandled},
#ifdef SIGSTKFLT
      {SIGSTKFLT, 1, "0", "\nraised PROGRAM_ERROR : EXCEPTION_FLT_STACK_CHECK\n"},
#endif
      {SIGILL, ILL_PRVOPC, "0", "\nraised PROGRAM_ERROR : EXCEPTION_PRIV_INSTRUCTION\n"},
      {SIGILL, ILL_ILLOPC, "0", Unhandled},
      {SIGTRAP, TRAP_TRACE, "0", "\nraised PROGRAM_ERROR : EXCEPTION_SINGLE_STEP\n"},
      {SIGTRAP, TRAP_BRKPT, "0", Unhandled},
  };
  for (const Case& Each : Cases) {
    SCOPED_TRACE(std::string(strsignal(Each.Signal)) + " code " + std::to_string(Each.Code));
    // qemu-user takes a queued SIGSEGV or SIGBUS with a kernel code for a fault of its own,
    // and asserts.
    if (Under_Emulator && (Each.Signal == SIGSEGV || Each.Signal == SIGBUS)) continue;
    const Outcome Result = Run_Test_Program(
        {"fault", std::to_string(Each.Signal), std::to_string(Each.Code), Each.Address});
    if (Emulator_Took_The_Queued_Fault(Result.Error)) continue;
    EXPECT_EQ(Result.Output, "open line\n");
    EXPECT_EQ(Result.Error, Each.Report);
    EXPECT_EQ(Result.Exit_Status, 1);
  }
}

// A keyboard interrupt, and a fault signal that another process sends, end the program the
// platform's way: no finalization, no report.
TEST(Signals, Signals_From_Other_Processes_Take_The_Default_Action) {
  const struct {
    const char* Program;
    std::string Prompt;
    int Signal;
  } Cases[] = {
      {DISPATCH_PROBE, First_Prompt, SIGINT},
      {SHIFT_PROBE, Positive_Prompt, SIGINT},
      {DISPATCH_PROBE, First_Prompt, SIGSEGV},
      {SHIFT_PROBE, Positive_Prompt, SIGFPE},
  };
  for (const auto& Each : Cases) {
    SCOPED_TRACE(std::string(Each.Program) + " " + strsignal(Each.Signal));
    Child Program(Through_Pipe(Each.Program));
    ASSERT_TRUE(Program.Wait_For_Output(Each.Prompt));
    ::kill(static_cast<pid_t>(Program.Process()), Each.Signal);
    const Outcome Result = Program.Finish();
    EXPECT_EQ(Result.Signal, Each.Signal);
    EXPECT_EQ(Result.Output, Each.Prompt);
    EXPECT_EQ(Result.Error, "");
  }
}

// A program ignores SIGPIPE and SIGXFSZ, so that a broken pipe or a file-size limit is a
// failed write: sent by another process, they do nothing, and the dialogue goes on.
TEST(Signals, A_Broken_Pipe_Or_Size_Limit_Signal_From_Outside_Does_Nothing) {
  for (const int Signal : {SIGPIPE, SIGXFSZ}) {
    SCOPED_TRACE(strsignal(Signal));
    Child Program(Through_Pipe(SHIFT_PROBE));
    ASSERT_TRUE(Program.Wait_For_Output(Positive_Prompt));
    ASSERT_EQ(::kill(static_cast<pid_t>(Program.Process()), Signal), 0);
    ASSERT_TRUE(Program.Wait_Until_Blocked()) << "the program waits at its prompt";
    Program.Write_Input("0\n");
    const Outcome Result = Program.Finish();
    EXPECT_EQ(Result.Signal, 0);
    EXPECT_EQ(Result.Output, Positive_Prompt + "\n");
    EXPECT_EQ(Result.Exit_Status, 0);
  }
}

// std::terminate, which nothing in the runtime lets an exception reach, aborts without the
// C++ library's message, whichever library the program is built with.
TEST(Signals, Terminate_Aborts_Without_A_Message) {
  const Outcome Result = Run_Test_Program({"terminate"});
  EXPECT_EQ(Result.Signal, SIGABRT);
  EXPECT_EQ(Result.Output, "open line");
  EXPECT_EQ(Result.Error, "");
}

// A debugger can deliver a fault with the kernel's own codes to a program that waits at its
// prompt: that is a fault, and it is translated.
TEST(Signals, A_Fault_Injected_From_Outside_Is_Reported) {
  Child Program(Through_Pipe(DISPATCH_PROBE));
  ASSERT_TRUE(Program.Wait_For_Output(First_Prompt));
  ASSERT_TRUE(Program.Wait_Until_Blocked()) << "the program waits in its read";
  if (Under_Emulator) GTEST_SKIP() << No_Debugger_Under_Emulator;
  if (!Deliver_Fault_As_Debugger(Program, SIGSEGV, SEGV_MAPERR)) {
    GTEST_SKIP() << "ptrace is not allowed here: " << std::strerror(errno);
  }
  const Outcome Result = Program.Finish();
  EXPECT_EQ(Result.Signal, 0);
  EXPECT_EQ(Result.Output, First_Prompt + "\n");
  EXPECT_EQ(Result.Error, Violation);
  EXPECT_EQ(Result.Exit_Status, 1);
}

}  // namespace
