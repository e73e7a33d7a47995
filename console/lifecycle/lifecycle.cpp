// Start-up, finalization and the end of a run: normal, or through the report of an
// unhandled failure.
#include <console/lifecycle.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string_view>

#include "console_files.h"
#include "failures/message_text.h"
#include "failures/signal_failure.h"
#include "faults/fault_handler.h"
#include "finalization.h"
#include "input/input_file.h"
#include "platform/platform.h"
#include "terminate_handler.h"

// std::terminate's handler is set with std::set_terminate at start-up, whichever way the
// program links the C++ library. libstdc++'s std::set_terminate refers to the library's
// verbose handler, which would bring in the demangler and stdio (some 50 KiB, a tenth of a
// run's memory) only to name an exception that the runtime never lets escape: linked
// statically, the definition here stands in for it, and aborts without a message too. A
// test checks that std::terminate aborts without a message.
#if defined(__GLIBCXX__)
namespace __gnu_cxx {
// The name is the C++ library's own, reserved for it: this definition stands in for its.
// NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
void __verbose_terminate_handler() {
  std::abort();
}
}  // namespace __gnu_cxx
#endif

namespace Console {
namespace {

std::array<void (*)(), 8> Registered_Finalizers;
std::size_t Registered_Count = 0;
// Set by the report path just before it finalizes; never by the normal end.
bool Finalization_Done = false;
// From the first character of the report on, a fault would only meet the same fault again.
bool Report_Begun = false;
bool Exit_Begun = false;
const Program_Parts* Running_Program = nullptr;

// The report goes straight to the process's standard error, from fixed texts: it may run
// with the heap allowance spent and little stack left, so its line is put together in a
// buffer of its own. It leaves in one write request, so that programs sharing standard
// error (the runs of two scripts, make -j) never mix their report lines. Only a kind's
// name longer than the room would take a second request. A failed write is ignored.
char Report_Line[1024];
// What the buffer holds that is not written yet: a fault while the line is put together
// ends the run, and what was put together so far is written first.
volatile std::size_t Report_Line_Length = 0;

void Write_Report_So_Far() {
  const std::size_t Length = Report_Line_Length;
  Report_Line_Length = 0;
  if (Length != 0) (void)Platform::Write(Platform::Standard_Stream::Error, Report_Line, Length);
}

void Append_To_Report(std::string_view Text) {
  while (!Text.empty()) {
    if (Report_Line_Length == sizeof Report_Line) Write_Report_So_Far();
    const std::size_t Length = Report_Line_Length;
    const std::size_t Taken = std::min(Text.size(), sizeof Report_Line - Length);
    std::memcpy(Report_Line + Length, Text.data(), Taken);
    Report_Line_Length = Length + Taken;
    Text.remove_prefix(Taken);
  }
}

void Write_Report(const Failure_Record& Reported) {
  Append_To_Report("\nraised ");
  Append_To_Report(Exception_Name(Reported));
  if (Reported.Msg_Length != 0) {
    Append_To_Report(" : ");
    Append_To_Report(Exception_Message(Reported));
  }
  Append_To_Report("\n");
  Write_Report_So_Far();
}

// Standard input gives back what it read ahead, however the run ends. An exit that is
// already under way cannot be entered again: the process then ends at once.
[[noreturn]] void End_Process(int Status) {
  Close(Standard_Input());
  if (Exit_Begun) Platform::Exit_Immediately(Status);
  Exit_Begun = true;
  Platform::Exit_Process(Status);
}

// The record of a failure of the runtime's own, placed where this is called.
Failure_Record Record_Here(const Failure_Kind& Kind, const char* Path = __builtin_FILE(),
                           int Line = __builtin_LINE()) {
  try {
    Raise_Here(Kind, Path, Line);
  } catch (const Failure& Raised) {
    return Raised.Record();
  }
}

// A C++ exception that is no failure is a fault of the program: PROGRAM_ERROR, placed here.
Failure_Record Foreign_Exception_Record() {
  return Record_Here(PROGRAM_ERROR);
}

void Run_Lifecycle() {
  try {
    // The failure kinds are constants: nothing to set up before the closer.
    Register_Finalization(&Close_Console_Files);
    Set_Up_Console_Files();
    if (Running_Program->Elaborate != nullptr) Running_Program->Elaborate();
    Running_Program->Main();
    Finalize_Library_Objects();
  } catch (const Failure& Unhandled) {
    Unhandled_Exception_Terminate(Unhandled.Record());
  } catch (...) {
    Unhandled_Exception_Terminate(Foreign_Exception_Record());
  }
  End_Process(0);
}

// The first failure of a finalization, kept out of its frames: the end of a run must need
// no more stack than its dialogue, or a run close to its stack limit would answer every
// prompt and then fail at its end. Finalization is never entered twice at once.
Failure_Record First_Finalization_Failure;
bool Finalization_Failed = false;

void Note_Finalization_Failure(const Failure_Record& Failed) {
  if (Finalization_Failed) return;
  First_Finalization_Failure = Failed;
  Finalization_Failed = true;
}

// Apart, so that its record takes no room in the frames of finalization.
[[gnu::cold, gnu::noinline]] void Note_Foreign_Exception() {
  Note_Finalization_Failure(Foreign_Exception_Record());
}

// Finalizes one object. A fault in it counts as a failure of that object, so that the
// objects after it are still finalized.
void Finalize_One(void (*Finalize)()) {
  try {
    if (Platform::Run_Guarded(Finalize)) return;
    Note_Finalization_Failure(Failure_From_Signal_Handler());
  } catch (const Failure& During_Finalization) {
    Note_Finalization_Failure(During_Finalization.Record());
  } catch (...) {
    Note_Foreign_Exception();
  }
}

// PROGRAM_ERROR with the first failure's message, or one that names its kind.
[[noreturn, gnu::cold, gnu::noinline]] void Raise_Finalization_Failure() {
  Finalization_Failed = false;
  if (First_Finalization_Failure.Msg_Length != 0) {
    Raise_Exception(PROGRAM_ERROR, Exception_Message(First_Finalization_Failure));
  }
  constexpr std::string_view Prefix = "exception ";
  constexpr std::string_view Suffix = " raised during finalization";
  char Message[Max_Message_Length];
  const std::size_t Length =
      Join_Message({Prefix, Exception_Name(First_Finalization_Failure), Suffix}, Message);
  Raise_Exception(PROGRAM_ERROR, std::string_view(Message, Length));
}

void Report_Fault() {
  Unhandled_Exception_Terminate(Failure_From_Signal_Handler());
}

// Every fault from the installation of the hook on. A guarded one is raised for its guard. One
// outside every guard (at start-up before the first, or between a step that faulted and the
// step that reports that fault) ends the run here: with its own report, unless a report or
// the handling of an earlier fault is already under way, which a second report would only
// cut into. At start-up nothing is open yet that finalization would close. Signal-safe.
void On_Fault(const Platform::Fault_Report& Fault) {
  if (Fault.Guarded) Fault_Handler(Fault);
  if (Report_Begun || Signal_Handler_Failure_Recorded()) {
    Write_Report_So_Far();
    Platform::Exit_Immediately(1);
  }
  const Failure_Record& Reported = Record_Fault(Fault);
  Report_Begun = true;
  Write_Report(Reported);
  Platform::Exit_Immediately(1);
}

}  // namespace

void Terminate_Program() noexcept {
  std::abort();
}

void Run_Program(int Argument_Count, char** Arguments, const Program_Parts& Parts) {
  (void)Argument_Count;
  (void)Arguments;
  (void)std::set_terminate(&Terminate_Program);
  Platform::Reset_Floating_Point();
  // A run whose faults could not all be reported does not start: it ends at once with the
  // report of its start-up.
  if (!Platform::Install_Fault_Hook(&On_Fault)) {
    Unhandled_Exception_Terminate(Record_Here(PROGRAM_ERROR));
  }
  Running_Program = &Parts;
  // A fault abandons the step it hit; the failure it raised is then reported, and a fault
  // during that report's finalization takes its place. A fault once the report has begun
  // would recur without end: the process ends at once instead.
  void (*Step)() = &Run_Lifecycle;
  while (!Platform::Run_Guarded(Step)) {
    if (Report_Begun) {
      Write_Report_So_Far();
      Platform::Exit_Immediately(1);
    }
    Step = &Report_Fault;
  }
  Platform::Exit_Immediately(1);  // every step ends the process itself
}

void Register_Finalization(void (*Finalize)()) {
  if (Registered_Count == Registered_Finalizers.size()) Raise_Here(PROGRAM_ERROR);
  Registered_Finalizers[Registered_Count++] = Finalize;
}

void Finalize_Library_Objects() {
  for (std::size_t Index = Registered_Count; Index != 0; --Index) {
    Finalize_One(Registered_Finalizers[Index - 1]);
  }
  if (Finalization_Failed) Raise_Finalization_Failure();
}

void Unhandled_Exception_Terminate(const Failure_Record& Unhandled) {
  Failure_Record Reported = Unhandled;
  if (!Finalization_Done) {
    Finalization_Done = true;
    try {
      Finalize_Library_Objects();
    } catch (const Failure& During_Finalization) {
      Reported = During_Finalization.Record();
    }
  }
  Report_Begun = true;
  Write_Report(Reported);
  End_Process(1);
}

}  // namespace Console
