// The fault handler and its memory probe. Everything here runs inside a signal handler
// (or a structured-exception filter): it touches only static data and allocates nothing.
#include "faults/fault_handler.h"

#include "failures/signal_failure.h"
#include "fault_table.h"

#if defined(__GNUC__) || defined(__clang__)
#define CONSOLE_UNINSTRUMENTED __attribute__((no_sanitize("address", "undefined")))
#else
#define CONSOLE_UNINSTRUMENTED
#endif

namespace Console {
namespace {

// Set while the probe reads memory near a faulting address, so that a fault of the probe
// itself is known as one.
volatile bool Probe_Under_Way = false;

// Asks the platform whether the byte at `Address` can be read, or else reads it. If the read
// faults, the handler runs again with the mark set and never comes back here.
CONSOLE_UNINSTRUMENTED bool Probe_Readable(std::uintptr_t Address) {
  switch (Platform::Query_Readability(Address)) {
    case Platform::Readability::Readable:
      return true;
    case Platform::Readability::Unreadable:
      return false;
    case Platform::Readability::Unknown:
      break;
  }
  Probe_Under_Way = true;
  // The address comes from the fault itself: there is no pointer to derive it from.
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  (void)*reinterpret_cast<const volatile unsigned char*>(Address);
  Probe_Under_Way = false;
  return true;
}

Fault_Translation Translate_Probing(const Platform::Fault_Report& Fault) {
  const Fault_Translation Translation = Translate_Fault(Fault, Probe_Under_Way, &Probe_Readable);
  Probe_Under_Way = false;
  return Translation;
}

}  // namespace

void Fault_Handler(const Platform::Fault_Report& Fault) {
  const Fault_Translation Translation = Translate_Probing(Fault);
  Raise_From_Signal_Handler(*Translation.Kind, Translation.Message);
}

const Failure_Record& Record_Fault(const Platform::Fault_Report& Fault) {
  const Fault_Translation Translation = Translate_Probing(Fault);
  return Record_From_Signal_Handler(*Translation.Kind, Translation.Message);
}

}  // namespace Console
