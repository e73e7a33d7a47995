// The fault table as data, and the access-violation rule. Runs inside the fault handler:
// no allocation, no locks, no library calls.
#include "fault_table.h"

#include <array>

namespace Console {
namespace {

// Message points to a string literal, so a translation can hand the pointer on without copying or
// allocating.
struct Fault_Row {
  std::uint32_t Code;
  const Failure_Kind* Kind;
  const char* Message;
};

// Access violations have no row because their outcome depends on the address. The stated size must
// equal the number of rows: a spare element would be zeroed, and a fault code of 0 would then
// match it and yield a null Kind.
constexpr std::array<Fault_Row, 15> Fault_Rows{{
    {Fault_Code::Array_Bounds_Exceeded, &CONSTRAINT_ERROR, "EXCEPTION_ARRAY_BOUNDS_EXCEEDED"},
    {Fault_Code::Datatype_Misalignment, &CONSTRAINT_ERROR, "EXCEPTION_DATATYPE_MISALIGNMENT"},
    {Fault_Code::Float_Denormal_Operand, &CONSTRAINT_ERROR, "EXCEPTION_FLT_DENORMAL_OPERAND"},
    {Fault_Code::Float_Divide_By_Zero, &CONSTRAINT_ERROR, "EXCEPTION_FLT_DIVIDE_BY_ZERO"},
    {Fault_Code::Float_Invalid_Operation, &CONSTRAINT_ERROR, "EXCEPTION_FLT_INVALID_OPERATION"},
    {Fault_Code::Float_Overflow, &CONSTRAINT_ERROR, "EXCEPTION_FLT_OVERFLOW"},
    {Fault_Code::Float_Stack_Check, &PROGRAM_ERROR, "EXCEPTION_FLT_STACK_CHECK"},
    {Fault_Code::Float_Underflow, &CONSTRAINT_ERROR, "EXCEPTION_FLT_UNDERFLOW"},
    {Fault_Code::Integer_Divide_By_Zero, &CONSTRAINT_ERROR, "EXCEPTION_INT_DIVIDE_BY_ZERO"},
    {Fault_Code::Integer_Overflow, &CONSTRAINT_ERROR, "EXCEPTION_INT_OVERFLOW"},
    {Fault_Code::Invalid_Disposition, &PROGRAM_ERROR, "EXCEPTION_INVALID_DISPOSITION"},
    {Fault_Code::Noncontinuable_Exception, &PROGRAM_ERROR, "EXCEPTION_NONCONTINUABLE_EXCEPTION"},
    {Fault_Code::Privileged_Instruction, &PROGRAM_ERROR, "EXCEPTION_PRIV_INSTRUCTION"},
    {Fault_Code::Single_Step, &PROGRAM_ERROR, "EXCEPTION_SINGLE_STEP"},
    {Fault_Code::Stack_Overflow, &STORAGE_ERROR, "EXCEPTION_STACK_OVERFLOW"},
}};

// Ends the search for a code without a row, so that Kind is never null; the fault handler
// dereferences it unchecked.
constexpr Fault_Translation Unlisted_Fault{&PROGRAM_ERROR, "unhandled signal"};
constexpr Fault_Translation Access_Violation{&PROGRAM_ERROR, "EXCEPTION_ACCESS_VIOLATION"};
constexpr Fault_Translation Stack_Overflow{&STORAGE_ERROR,
                                           "stack overflow (or erroneous memory access)"};

// How far above a faulting address the stack of a thread that overflowed is still mapped.
constexpr std::uintptr_t Probe_Distance = 4096;

}  // namespace

Fault_Translation Translate_Fault(const Platform::Fault_Report& Fault, bool Probe_Under_Way,
                                  Memory_Probe Probe) {
  if (Fault.Code == Fault_Code::Access_Violation) {
    // Both tests must come before the probe. A probe that faults re-enters here with the mark set,
    // and without this exit it would probe again and again. An address such as 0x1002 leaves
    // remainder 2 and is reported without probing.
    if (Fault.Data_Address % 4 != 0 || Probe_Under_Way) return Access_Violation;
    // For a fault at 0x7000 the byte at 0x8000 is asked for; if it can be read, the result is
    // STORAGE_ERROR instead of PROGRAM_ERROR.
    return Probe(Fault.Data_Address + Probe_Distance) ? Stack_Overflow : Access_Violation;
  }
  for (const Fault_Row& Row : Fault_Rows) {
    if (Row.Code == Fault.Code) return {Row.Kind, Row.Message};
  }
  return Unlisted_Fault;
}

}  // namespace Console
