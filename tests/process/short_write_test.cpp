// A write request that the stream takes only in part: the rest follows, whatever the part.
// The length of the first write to the stream is cut as the program enters the system call,
// under ptrace, so that the kernel takes that many bytes and says so. x86-64 Linux, native
// builds.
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

#if defined(__x86_64__) && defined(__linux__)
// A failing run's report: the line that a script reads from standard error.
const std::string Data_Error_Report = "\n" + Shift_Data_Error_Line + "\n";

struct Cut_Write {
  const char* What;
  int Descriptor;
  std::string Input;
  std::string Output;
  std::string Error;
  int Exit_Status;
};

const Cut_Write Cut_Writes[] = {
    {"the prompt", 1, "0\n", Positive_Prompt + "\n", "", 0},
    {"the report", 2, "x\n", Positive_Prompt + "\n", Data_Error_Report, 1},
};
#endif

TEST(Short_Write, The_Rest_Follows_Whatever_Part_The_Stream_Took) {
#if defined(__x86_64__) && defined(__linux__)
  if (Under_Emulator) GTEST_SKIP() << "qemu-user has no ptrace for its guest";
  char Folder[] = "/tmp/short_write_XXXXXX";
  ASSERT_NE(::mkdtemp(Folder), nullptr);
  const std::string Work = Folder;
  for (const Cut_Write& Each : Cut_Writes) {
    std::ofstream(Work + "/input", std::ios::binary) << Each.Input;
    const std::size_t Whole = Each.Descriptor == 1 ? Positive_Prompt.size() : Each.Error.size();
    for (const std::size_t Taken : {std::size_t{1}, std::size_t{2}, Whole - 1}) {
      SCOPED_TRACE(testing::Message() << Each.What << ": " << Taken << " bytes taken at first");
      Traced_Run Run(SHIFT_PROBE, Work + "/input", Work + "/output", Work + "/error");
      if (!Run.Traced()) GTEST_SKIP() << "ptrace is not allowed here";
      ASSERT_TRUE(Run.Run_Into_System_Call([&Each](const user_regs_struct& Registers) {
        return Registers.orig_rax == SYS_write &&
               Registers.rdi == static_cast<unsigned long long>(Each.Descriptor);
      }));
      Run.Call_With_Third_Argument(Taken);
      Run.Detach();
      const Outcome Result = Run.Finish(Work + "/output", Work + "/error");
      EXPECT_EQ(Result.Output, Each.Output);
      EXPECT_EQ(Result.Error, Each.Error);
      EXPECT_EQ(Result.Exit_Status, Each.Exit_Status);
    }
  }
  std::filesystem::remove_all(Work);
#else
  GTEST_SKIP() << "the tracer changes x86-64 Linux registers";
#endif
}

// A report leaves in one write request, so that the reports of programs that share standard
// error never mix.
TEST(Short_Write, A_Report_Is_One_Write_Request) {
#if defined(__x86_64__) && defined(__linux__)
  if (Under_Emulator) GTEST_SKIP() << "qemu-user has no ptrace for its guest";
  char Folder[] = "/tmp/report_write_XXXXXX";
  ASSERT_NE(::mkdtemp(Folder), nullptr);
  const std::string Work = Folder;
  std::ofstream(Work + "/input", std::ios::binary) << "x\n";
  Traced_Run Run(SHIFT_PROBE, Work + "/input", Work + "/output", Work + "/error");
  if (!Run.Traced()) GTEST_SKIP() << "ptrace is not allowed here";
  // The first write request to standard error holds the whole report.
  unsigned long long First_Error_Write_Length = 0;
  ASSERT_TRUE(Run.Run_Into_System_Call([&](const user_regs_struct& Registers) {
    if (Registers.orig_rax != SYS_write || Registers.rdi != 2) return false;
    First_Error_Write_Length = Registers.rdx;
    return true;
  }));
  Run.Detach();
  const Outcome Result = Run.Finish(Work + "/output", Work + "/error");
  EXPECT_EQ(Result.Error, Data_Error_Report);
  EXPECT_EQ(First_Error_Write_Length, Data_Error_Report.size());
  std::filesystem::remove_all(Work);
#else
  GTEST_SKIP() << "the tracer reads x86-64 Linux registers";
#endif
}

}  // namespace
