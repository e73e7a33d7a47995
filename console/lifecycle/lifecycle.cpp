// Start-up, finalization and the end of a run: normal, or through the report of an
// unhandled failure.
#include <console/lifecycle.h>

#include <array>
#include <cstdlib>
#include <exception>
#include <optional>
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
bool Finalization_Has_Run_For_Report = false;
// From the first character of the report on, a fault would only meet the same fault again.
bool Report_Begun = false;
bool Exit_Begun = false;
const Program_Parts* Running_Program = nullptr;

// The report goes straight to the process's standard error, one character at a time, from
// fixed texts: it may run with the heap allowance spent, and a failed write is ignored.
void Write_Report(const Failure_Record& Reported) {
  const auto Write_Text = [](std::string_view Text) {
    for (const char& Character : Text) {
      (void)Platform::Write(Platform::Standard_Stream::Error, &Character, 1);
    }
  };
  Write_Text("\nraised ");
  Write_Text(Exception_Name(Reported));
  if (Reported.Msg_Length != 0) {
    Write_Text(" : ");
    Write_Text(Exception_Message(Reported));
  }
  Write_Text("\n");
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

// Finalizes one object. A fault in it counts as a failure of that object, so that the
// objects after it are still finalized. Returns what it raised, if anything.
std::optional<Failure_Record> Finalize_One(void (*Finalize)()) {
  try {
    if (Platform::Run_Guarded(Finalize)) return std::nullopt;
    return Failure_From_Signal_Handler();
  } catch (const Failure& During_Finalization) {
    return During_Finalization.Record();
  } catch (...) {
    return Foreign_Exception_Record();
  }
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
  if (Report_Begun || Signal_Handler_Failure_Recorded()) Platform::Exit_Immediately(1);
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
    if (Report_Begun) Platform::Exit_Immediately(1);
    Step = &Report_Fault;
  }
  Platform::Exit_Immediately(1);  // every step ends the process itself
}

void Register_Finalization(void (*Finalize)()) {
  if (Registered_Count == Registered_Finalizers.size()) Raise_Here(PROGRAM_ERROR);
  Registered_Finalizers[Registered_Count++] = Finalize;
}

void Finalize_Library_Objects() {
  std::optional<Failure_Record> First_Failure;
  for (std::size_t Index = Registered_Count; Index != 0; --Index) {
    const std::optional<Failure_Record> Failed = Finalize_One(Registered_Finalizers[Index - 1]);
    if (!First_Failure) First_Failure = Failed;
  }
  if (!First_Failure) return;
  if (First_Failure->Msg_Length != 0) {
    Raise_Exception(PROGRAM_ERROR, Exception_Message(*First_Failure));
  }

  constexpr std::string_view Prefix = "exception ";
  constexpr std::string_view Suffix = " raised during finalization";
  char Message[Max_Message_Length];
  const std::size_t Length =
      Join_Message({Prefix, Exception_Name(*First_Failure), Suffix}, Message);
  Raise_Exception(PROGRAM_ERROR, std::string_view(Message, Length));
}

bool Finalization_Done() {
  return Finalization_Has_Run_For_Report;
}

void Unhandled_Exception_Terminate(const Failure_Record& Unhandled) {
  Failure_Record Reported = Unhandled;
  if (!Finalization_Has_Run_For_Report) {
    Finalization_Has_Run_For_Report = true;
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
