// A program on the console runtime that raises, faults, allocates or fails to finalize as
// its first argument asks, after writing an open line to standard output.
#include <console/failure.h>
#include <console/lifecycle.h>
#include <console/number_io.h>
#include <console/text_output.h>

#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>

#include "injected_fault.h"

namespace {

using namespace Console;

std::string_view Scenario;
// A scenario named "read-then-NAME" reads a number from standard input before NAME runs.
constexpr std::string_view Read_First_Prefix = "read-then-";
bool Reads_First = false;
int Scenario_Argument_Count = 0;
char** Scenario_Arguments = nullptr;
int Finalizer_Failures_Left = 1;
int Second_Finalizer_Failures_Left = 1;

// Results kept here so that the optimiser cannot drop the work that made them.
volatile int Kept_Value;
volatile int Zero = 0;
volatile double Kept_Double;
volatile double Zero_Double = 0.0;
void* volatile Kept_Block;

__attribute__((noinline, no_sanitize("address", "undefined"))) int Read_Through(int* Pointer) {
  // The scenarios pass null on purpose: the fault is what they test.
  return *static_cast<volatile int*>(Pointer);  // NOLINT(clang-analyzer-core.NullDereference)
}

__attribute__((noinline, no_sanitize("undefined"))) int Divide(int Dividend, int Divisor) {
  return Dividend / Divisor;
}

__attribute__((noinline, no_sanitize("address"))) int Recurse(int Depth) {
  volatile char Frame[64];
  Frame[0] = static_cast<char>(Depth);
  if (Frame[0] == 1 && Depth < 0) return 0;
  return Recurse(Depth + 1) + Frame[0];
}

alignas(4096) unsigned char Data_Pages[2 * 4096];

// A kind whose name lies in memory that cannot be read: writing its report faults.
const Failure_Kind Unreadable_Kind{reinterpret_cast<const char*>(16)};
// A kind of the program's own whose name is longer than any message; made at compile time,
// since a heap block made before the run would draw on the allowance.
constexpr std::array<char, 251> Long_Name = [] {
  std::array<char, 251> Name{};
  for (std::size_t Index = 0; Index + 1 < Name.size(); ++Index) Name[Index] = 'n';
  return Name;
}();
constexpr Failure_Kind Long_Named_Kind{Long_Name.data()};

[[noreturn]] void Fault_At_Exit() {
  Kept_Value = Read_Through(nullptr);
  std::abort();
}

// Registered before `Fault_At_Exit`, so run after it, unless the exit ends at the fault.
void Note_Later_Exit_Handler() {
  (void)std::fputs(" later exit handler ran", stderr);
}

void Do_Nothing() {}

// A text longer than any pipe holds at once, with no two pieces alike, so that a piece sent
// from the wrong place shows.
std::string Long_Text() {
  std::string Text;
  for (int Number = 0; Text.size() < std::size_t{300} * 1024; ++Number)
    Text += std::to_string(Number) + ' ';
  return Text;
}

int Finalizer_Calls = 0;

void Failing_Finalizer() {
  ++Finalizer_Calls;
  if (Scenario == "finalizer-faults" || Scenario == "finalizer-faults-and-exit-faults") {
    Kept_Value = Read_Through(nullptr);
  }
  if (Scenario == "finalizer-throws") throw std::runtime_error("not a failure");
  // The first fault's probe faults too; the second fault must be decided afresh.
  if (Scenario == "finalizer-faults-twice") {
    if (Finalizer_Calls == 1) Kept_Value = Read_Through(nullptr);
    Test_Program::Inject_Access_Violation(reinterpret_cast<std::uintptr_t>(Data_Pages));
  }
  // Both calls fault where the memory above is readable: the second is decided as the first,
  // whatever the first one's test of that memory left behind.
  if (Scenario == "finalizer-faults-twice-where-readable") {
    Test_Program::Inject_Access_Violation(reinterpret_cast<std::uintptr_t>(Data_Pages));
  }
  // The second fault's address lies past the address space, where asking about the memory
  // fails: the failed question must not be answered by the first fault's readable memory.
  if (Scenario == "finalizer-faults-where-readable-then-past-the-address-space") {
    constexpr std::uintptr_t Past_The_Address_Space = ~std::uintptr_t{0xFFFF};
    Test_Program::Inject_Access_Violation(Finalizer_Calls == 1
                                              ? reinterpret_cast<std::uintptr_t>(Data_Pages)
                                              : Past_The_Address_Space);
  }
  // Every time, so that the stack overflows a second time in the report's finalization.
  if (Scenario == "finalizer-overflows-the-stack") Kept_Value = Recurse(0);
  // Every time: a failure whose name cannot be read, so that the message of finalization's
  // failure faults, and the report's finalization must not run the finalizer again.
  if (Scenario == "finalizer-fails-unreadably") Raise_Exception(Unreadable_Kind, "");
  if (Scenario == "finalizer-fails-with-a-long-name") Raise_Exception(Long_Named_Kind, "");
  // Fails at the normal end and again when the report path finalizes once more.
  if (Scenario == "finalizer-fails-at-normal-end-and-again") {
    Raise_Exception(CONSTRAINT_ERROR, Finalizer_Calls == 1 ? "closing the log" : "once more");
  }
  if (Finalizer_Failures_Left == 0) return;
  --Finalizer_Failures_Left;
  if (Scenario == "finalizer-fails-at-normal-end")
    Raise_Exception(CONSTRAINT_ERROR, "closing the log");
  Raise_Exception(STORAGE_ERROR, "");
}

// Registered after `Failing_Finalizer`, so finalized before it.
void Second_Failing_Finalizer() {
  if (Second_Finalizer_Failures_Left == 0) return;
  --Second_Finalizer_Failures_Left;
  Raise_Exception(CONSTRAINT_ERROR, "closing the cache");
}

// Registered before the run, so finalized after the console files' closer: standard input
// is closed by then, and the read must be refused.
void Finalizer_That_Reads() {
  Integer Answer = 0;
  Get(Answer);
}

void Elaborate() {
  if (Scenario.starts_with("finalizer")) Register_Finalization(&Failing_Finalizer);
  if (Scenario == "finalizers-fail-twice") Register_Finalization(&Second_Failing_Finalizer);
}

void Main() {
  Put("open line");
  if (Reads_First) {
    Integer Answer = 0;
    Get(Answer);
  }
  if (Scenario == "empty-message") Raise_Exception(CONSTRAINT_ERROR, "");
  if (Scenario == "long-message") Raise_Exception(PROGRAM_ERROR, std::string(250, 'm'));
  if (Scenario == "location-197") Raise_With_Location(CONSTRAINT_ERROR, std::string(197, 'f'), 7);
  if (Scenario == "location-198") Raise_With_Location(CONSTRAINT_ERROR, std::string(198, 'f'), 123);
  if (Scenario == "finalizer-fails-on-report-path") Raise_Exception(DATA_ERROR, "bad data");
  if (Scenario == "null-dereference") Kept_Value = Read_Through(nullptr);
  if (Scenario == "divide-by-zero") Kept_Value = Divide(Kept_Value + 1000, Zero);
  if (Scenario == "float-traps-before-run") Kept_Double = 1.0 / Zero_Double;
  if (Scenario == "stack-overflow") Kept_Value = Recurse(0);
  if (Scenario == "jump-to-data") reinterpret_cast<void (*)()>(Data_Pages)();
  if (Scenario == "fault") {
    Test_Program::Inject_Fault(Scenario_Argument_Count, Scenario_Arguments, Data_Pages);
  }
  if (Scenario == "throws") throw std::logic_error("not a failure");
  if (Scenario == "terminate") std::terminate();
  if (Scenario == "long-text") {
    Test_Program::Let_Signals_Interrupt_Waits();
    Put(Long_Text());
  }
  if (Scenario == "default-put") {
    const Number_IO<Unsigned_32> Fresh_IO;
    Fresh_IO.Put(0);
    Fresh_IO.Put(4294967295);
    Fresh_IO.Put(255, 0);
  }
  if (Scenario == "register-many") {
    for (int Count = 0; Count < 20; ++Count) {
      Register_Finalization(&Do_Nothing);
      Put("+");
    }
  }
  if (Scenario == "fault-in-report") Raise_Exception(Unreadable_Kind, "");
  if (Scenario.starts_with("fault-at-exit") || Scenario == "finalizer-faults-and-exit-faults") {
    (void)std::atexit(&Note_Later_Exit_Handler);
    (void)std::atexit(&Fault_At_Exit);
  }
  if (Scenario == "fault-at-exit-after-report") Raise_Exception(CONSTRAINT_ERROR, "reported");
  if (Scenario == "new-array") {
    Kept_Block = new char[8192];
    delete[] static_cast<char*>(Kept_Block);
  }
  if (Scenario == "new-aligned") {
    struct alignas(64) Aligned {
      char Bytes[64];
    };
    Kept_Block = new Aligned;
    delete static_cast<Aligned*>(Kept_Block);
  }
  if (Scenario == "new-nothrow") {
    Kept_Block = new (std::nothrow) char[8192];
    Put(Kept_Block == nullptr ? " null" : " block");
    delete[] static_cast<char*>(Kept_Block);
  }
}

}  // namespace

int main(int Argument_Count, char** Arguments) {
  if (Argument_Count > 1) Scenario = Arguments[1];
  Reads_First = Scenario.starts_with(Read_First_Prefix);
  if (Reads_First) Scenario.remove_prefix(Read_First_Prefix.size());
  Scenario_Argument_Count = Argument_Count;
  Scenario_Arguments = Arguments;
  // A run that would go on for ever ends by the clock instead.
  if (Scenario == "finalizer-fails-unreadably") Test_Program::End_After_Seconds(20);
  // The run must begin with every floating-point exception masked, whatever came before it.
  if (Scenario == "float-traps-before-run" && !Test_Program::Unmask_Float_Division_By_Zero()) {
    (void)std::fputs("no floating-point traps here", stderr);
    return 77;
  }
  if (Scenario == "early-finalizer-reads") Register_Finalization(&Finalizer_That_Reads);
  Run_Program(Argument_Count, Arguments, {&Elaborate, &Main});
}
