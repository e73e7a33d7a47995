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

void Callback_That_Faults(const Console::Platform::Fault_Report&) {
  Read_Null();
  Console::Platform::Leave_To_Guard();
}

[[noreturn]] void Fault_Under_A_Faulting_Callback() {
  Console::Platform::Install_Fault_Hook(&Callback_That_Faults);
  (void)Console::Platform::Run_Guarded(&Read_Null);
  std::exit(2);  // not reached: neither the guard nor the callback may return
}

TEST(Fault_Hook, A_Fault_Of_The_Handling_Ends_The_Process_At_Once_With_Status_1) {
#ifdef PROBES_UNDER_EMULATOR
  GTEST_SKIP() << "qemu-user ends a program whose fault handler faults twice over with "
                  "SIGSEGV itself, before the handler runs a third time";
#endif
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(Fault_Under_A_Faulting_Callback(), testing::ExitedWithCode(1), "");
}

}  // namespace
