// The thread resumed on the fault stack enters the fault callback with the stack pointer that
// a call at the top of that stack would leave: aligned as the calling convention promises a
// callee, and with the return address's slot (and on x86-64 the home area) inside the stack.
#include "platform/windows/fault_stack_entry.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using namespace Console::Platform;

TEST(Fault_Stack_Entry, Is_Where_A_Call_At_The_Top_Of_The_Stack_Would_Leave_It) {
  // Tops of a 16-aligned stack, low and high in the address space.
  const std::uintptr_t Tops[] = {0x10000, 0x7FFE'1230, UINTPTR_MAX - 15};
  for (const std::uintptr_t Top : Tops) {
    SCOPED_TRACE(Top);
    const std::uintptr_t X86_64 = X86_64_Entry_Stack_Pointer(Top);
    EXPECT_EQ((X86_64 + 8) % 16, 0u) << "a callee finds the stack 8 below a multiple of 16";
    EXPECT_LE(X86_64 + 8 + 32, Top) << "the return slot and the 32-byte home area fit";
    EXPECT_LT(X86_64, Top);

    const std::uintptr_t I386 = I386_Entry_Stack_Pointer(Top);
    EXPECT_EQ((I386 + 4) % 16, 0u);
    EXPECT_LE(I386 + 4, Top) << "the return slot fits";
    EXPECT_LT(I386, Top);
  }
}

}  // namespace
