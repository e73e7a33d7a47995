// A write request that the stream takes only in part: the rest follows, whatever the part.
// The length of the prompt's write is cut as the program enters the system call, under
// ptrace, so that the kernel takes that many bytes and says so. x86-64 Linux, native builds.
#include <gtest/gtest.h>
#include <sys/syscall.h>

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/program_run.h"
#include "support/report_patterns.h"
#include "support/traced_run.h"

namespace {

using namespace Test_Support;

TEST(Short_Write, The_Rest_Follows_Whatever_Part_The_Stream_Took) {
#if defined(__x86_64__) && defined(__linux__)
  if (Under_Emulator) GTEST_SKIP() << "qemu-user has no ptrace for its guest";
  char Folder[] = "/tmp/short_write_XXXXXX";
  ASSERT_NE(::mkdtemp(Folder), nullptr);
  const std::string Work = Folder;
  std::ofstream(Work + "/input", std::ios::binary) << "0\n";
  for (const std::size_t Taken : {std::size_t{1}, std::size_t{2}, Positive_Prompt.size() - 1}) {
    SCOPED_TRACE(testing::Message() << Taken << " bytes taken at first");
    Traced_Run Run(SHIFT_PROBE, Work + "/input", Work + "/output", Work + "/error");
    if (!Run.Traced()) GTEST_SKIP() << "ptrace is not allowed here";
    ASSERT_TRUE(Run.Run_Into_System_Call([](const user_regs_struct& Registers) {
      return Registers.orig_rax == SYS_write && Registers.rdi == 1;
    }));
    Run.Call_With_Third_Argument(Taken);
    Run.Detach();
    const Outcome Result = Run.Finish(Work + "/output", Work + "/error");
    EXPECT_EQ(Result.Output, Positive_Prompt + "\n");
    EXPECT_EQ(Result.Error, "");
    EXPECT_EQ(Result.Exit_Status, 0);
  }
  std::filesystem::remove_all(Work);
#else
  GTEST_SKIP() << "the tracer changes x86-64 Linux registers";
#endif
}

}  // namespace
