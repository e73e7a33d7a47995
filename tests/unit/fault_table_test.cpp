// The fault table, row by row, and the access-violation rule.
#include "faults/fault_table.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Console;

// State shared between the test and its fake probe: the test sets the answer and clears the flag
// before each row, and the probe records its call and its address.
std::uintptr_t Probed_Address = 0;
bool Probe_Answer = false;
bool Probe_Called = false;

bool Fake_Probe(std::uintptr_t Address) {
  Probe_Called = true;
  Probed_Address = Address;
  return Probe_Answer;
}

// For 0xC0000005 the rows fix a rule: the probe is asked only when the address is a multiple of 4
// and no probe is under way. A readable answer then gives STORAGE_ERROR, and anything else
// PROGRAM_ERROR. The other codes are translated without asking.
TEST(Fault_Table, Translates_Every_Row) {
  struct Case {
    std::uint32_t Code;
    std::uintptr_t Address;
    bool Probe_Under_Way;
    bool Readable;  // what the probe answers, when it is asked
    // Compared as a pointer: the translation must return this very object, not an equal one.
    const Failure_Kind* Kind;
    std::string Message;
    // Whether the probe must be called. Rows with Readable true and this false show that the
    // answer plays no part there.
    bool Probes;
  };
  // Not the message of 0xC00000FD, which is a STORAGE_ERROR too but reports
  // EXCEPTION_STACK_OVERFLOW.
  const std::string Overflow = "stack overflow (or erroneous memory access)";
  const std::string Violation = "EXCEPTION_ACCESS_VIOLATION";
  // The last four rows, code 0 among them, hold the fallback: a code without a translation of its
  // own becomes PROGRAM_ERROR with "unhandled signal".
  const Case Cases[] = {
      {0xC0000005, 0x1000, false, true, &STORAGE_ERROR, Overflow, true},
      {0xC0000005, 0x1000, false, false, &PROGRAM_ERROR, Violation, true},
      {0xC0000005, 0x0, false, false, &PROGRAM_ERROR, Violation, true},
      {0xC0000005, 0x1004, false, true, &STORAGE_ERROR, Overflow, true},
      {0xC0000005, 0x1004, false, false, &PROGRAM_ERROR, Violation, true},
      {0xC0000005, 0x1002, false, true, &PROGRAM_ERROR, Violation, false},
      {0xC0000005, 0x1003, false, true, &PROGRAM_ERROR, Violation, false},
      {0xC0000005, 0x1001, false, true, &PROGRAM_ERROR, Violation, false},
      {0xC0000005, 0x1000, true, true, &PROGRAM_ERROR, Violation, false},
      {0xC000008C, 0, false, false, &CONSTRAINT_ERROR, "EXCEPTION_ARRAY_BOUNDS_EXCEEDED", false},
      {0x80000002, 0, false, false, &CONSTRAINT_ERROR, "EXCEPTION_DATATYPE_MISALIGNMENT", false},
      {0xC000008D, 0, false, false, &CONSTRAINT_ERROR, "EXCEPTION_FLT_DENORMAL_OPERAND", false},
      {0xC000008E, 0, false, false, &CONSTRAINT_ERROR, "EXCEPTION_FLT_DIVIDE_BY_ZERO", false},
      {0xC0000090, 0, false, false, &CONSTRAINT_ERROR, "EXCEPTION_FLT_INVALID_OPERATION", false},
      {0xC0000091, 0, false, false, &CONSTRAINT_ERROR, "EXCEPTION_FLT_OVERFLOW", false},
      {0xC0000092, 0, false, false, &PROGRAM_ERROR, "EXCEPTION_FLT_STACK_CHECK", false},
      {0xC0000093, 0, false, false, &CONSTRAINT_ERROR, "EXCEPTION_FLT_UNDERFLOW", false},
      {0xC0000094, 0, false, false, &CONSTRAINT_ERROR, "EXCEPTION_INT_DIVIDE_BY_ZERO", false},
      {0xC0000095, 0, false, false, &CONSTRAINT_ERROR, "EXCEPTION_INT_OVERFLOW", false},
      {0xC0000026, 0, false, false, &PROGRAM_ERROR, "EXCEPTION_INVALID_DISPOSITION", false},
      {0xC0000025, 0, false, false, &PROGRAM_ERROR, "EXCEPTION_NONCONTINUABLE_EXCEPTION", false},
      {0xC0000096, 0, false, false, &PROGRAM_ERROR, "EXCEPTION_PRIV_INSTRUCTION", false},
      {0x80000004, 0, false, false, &PROGRAM_ERROR, "EXCEPTION_SINGLE_STEP", false},
      {0xC00000FD, 0, false, false, &STORAGE_ERROR, "EXCEPTION_STACK_OVERFLOW", false},
      {0xC000008F, 0, false, false, &PROGRAM_ERROR, "unhandled signal", false},
      {0xC000001D, 0, false, false, &PROGRAM_ERROR, "unhandled signal", false},
      {0x80000003, 0, false, false, &PROGRAM_ERROR, "unhandled signal", false},
      {0, 0, false, false, &PROGRAM_ERROR, "unhandled signal", false},
  };
  for (const Case& Each : Cases) {
    // Cleared for each row, or a call made for an earlier one would count for this one.
    Probe_Called = false;
    Probe_Answer = Each.Readable;
    const Fault_Translation Result =
        Translate_Fault({Each.Code, Each.Address, true}, Each.Probe_Under_Way, &Fake_Probe);
    SCOPED_TRACE(testing::Message()
                 << std::hex << "code 0x" << Each.Code << " address 0x" << Each.Address
                 << (Each.Probe_Under_Way ? " while a probe is under way" : ""));
    // The name is printed because a failed pointer comparison would show only two addresses.
    EXPECT_EQ(Result.Kind, Each.Kind) << Result.Kind->Full_Name;
    EXPECT_EQ(Result.Message, Each.Message);
    EXPECT_EQ(Probe_Called, Each.Probes);
    // Without a call, Probed_Address still holds an earlier row's value, so it is checked only
    // here.
    if (Each.Probes) {
      // The probe is asked about the place 4096 bytes above the fault: 0x1004 asks about 0x2004,
      // and address 0 about 0x1000.
      EXPECT_EQ(Probed_Address, Each.Address + 4096);
    }
  }
}

}  // namespace
