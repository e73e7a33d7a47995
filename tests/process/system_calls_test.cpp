// The system calls that giving back the input costs a run, counted under ptrace: what was
// read ahead goes back to a regular file with one move of its position, and a pipe, which
// cannot take it back, is not asked. x86-64 Linux, native builds.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/program_run.h"
#include "support/report_patterns.h"
#include "support/traced_run.h"

namespace {

using namespace Test_Support;

TEST(System_Calls, Input_Is_Given_Back_Once_To_A_File_And_Never_To_A_Pipe) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "LeakSanitizer cannot run its check at the end under ptrace";
#elif defined(__x86_64__) && defined(__linux__)
  if (Under_Emulator) GTEST_SKIP() << "qemu-user has no ptrace for its guest";
  char Folder[] = "/tmp/system_calls_XXXXXX";
  ASSERT_NE(::mkdtemp(Folder), nullptr);
  const std::string Work = Folder;
  // The program reads all of it at once and uses the 0 alone.
  const std::string Answers = "0\n5 6\n";
  for (const bool From_Pipe : {false, true}) {
    SCOPED_TRACE(From_Pipe ? "from a pipe" : "from a regular file");
    const std::string Input = Work + (From_Pipe ? "/pipe" : "/file");
    int Writer = -1;
    if (From_Pipe) {
      ASSERT_EQ(::mkfifo(Input.c_str(), 0600), 0);
      // Open for reading and writing, so that neither this open nor the program's waits.
      Writer = ::open(Input.c_str(), O_RDWR);
      ASSERT_GE(Writer, 0);
      ASSERT_EQ(::write(Writer, Answers.data(), Answers.size()),
                static_cast<ssize_t>(Answers.size()));
    } else {
      std::ofstream(Input, std::ios::binary) << Answers;
    }
    Traced_Run Run(SHIFT_PROBE, Input, Work + "/output", Work + "/error");
    if (!Run.Traced()) GTEST_SKIP() << "ptrace is not allowed here";
    int Moves_Of_Input = 0;
    (void)Run.Run_Past_System_Call([&](const user_regs_struct& Registers) {
      if (Registers.orig_rax == SYS_lseek && Registers.rdi == 0) ++Moves_Of_Input;
      return false;  // to the end
    });
    const Outcome Result = Run.Finish(Work + "/output", Work + "/error");
    if (Writer >= 0) ::close(Writer);
    EXPECT_EQ(Moves_Of_Input, From_Pipe ? 0 : 1);
    EXPECT_EQ(Result.Output, Positive_Prompt + "\n");
    EXPECT_EQ(Result.Exit_Status, 0) << Result.Error;
  }
  std::filesystem::remove_all(Work);
#else
  GTEST_SKIP() << "the tracer reads x86-64 Linux registers";
#endif
}

}  // namespace
