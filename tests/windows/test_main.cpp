// The main of the test programs on Windows. Under 32-bit wine a test program now and then
// hangs or dies as it exits, after every test in it has passed (twice in 25 runs of the suite
// at twelve side by side, always after "[  PASSED  ]"): it ends here at once instead, with its
// result, once its output is out. Only the test programs end so: the programs under test
// exit as they always do.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>

int main(int Argument_Count, char** Arguments) {
  testing::InitGoogleTest(&Argument_Count, Arguments);
  const int Status = RUN_ALL_TESTS();
  (void)std::fflush(nullptr);
  (void)::TerminateProcess(::GetCurrentProcess(), static_cast<UINT>(Status));
  return Status;
}
