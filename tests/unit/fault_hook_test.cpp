// The platform's fault hook when the handling of a fault faults itself: the process ends at
// once with status 1, instead of handling the new fault over the first one's frames.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/platform.h"

namespace {

// Read through a variable, so that the optimiser cannot know it is null.
int* volatile Null_Pointer = nullptr;
volatile int Kept_Value;

// The fault is what this function is for.
__attribute__((noinline, no_sanitize("address", "undefined"))) void Read_Null() {
  Kept_Value = *static_cast<volatile int*>(Null_Pointer);
}

// How many of its calls fault before the callback leaves to the guard.
int Faulting_Calls = 0;
int Calls = 0;

void Callback_That_Faults(const Console::Platform::Fault_Report&) {
  if (++Calls <= Faulting_Calls) Read_Null();
  Console::Platform::Leave_To_Guard();
}

// The guard's verdict as the exit status: 4 when the fault left it, 2 when it returned.
[[noreturn]] void Fault_Under_A_Callback_That_Faults(int Times) {
  Faulting_Calls = Times;
  if (!Console::Platform::Install_Fault_Hook(&Callback_That_Faults)) std::exit(3);
  std::exit(Console::Platform::Run_Guarded(&Read_Null) ? 2 : 4);
}

// On POSIX the handling may fault once (the fault handler's test of the memory near an
// address is a read), and the guard still takes the fault; on Windows that test is a query,
// and the handling may not fault at all. A fault past that ends the process at once, however
// the handling would go on.
#ifdef _WIN32
constexpr int Faults_The_Handling_May_Take = 0;
#else
constexpr int Faults_The_Handling_May_Take = 1;
#endif

TEST(Fault_Hook, A_Fault_Of_The_Handling_Ends_The_Process_At_Once_With_Status_1) {
#ifdef PROBES_UNDER_EMULATOR
  GTEST_SKIP() << "qemu-user ends a program whose fault handler faults twice over with "
                  "SIGSEGV itself, before the handler runs a third time";
#endif
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    int Faulting_Calls;
    int Exit_Status;
  };
  const Case Cases[] = {
      {0, 4},
      {Faults_The_Handling_May_Take, 4},
      {Faults_The_Handling_May_Take + 1, 1},
      {1000, 1},
  };
  for (const Case& Each : Cases) {
    SCOPED_TRACE(testing::Message() << Each.Faulting_Calls << " faulting calls");
    EXPECT_EXIT(Fault_Under_A_Callback_That_Faults(Each.Faulting_Calls),
                testing::ExitedWithCode(Each.Exit_Status), "");
  }
}

}  // namespace
