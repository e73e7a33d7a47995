// Raising failures and reading them back.
#include <console/failure.h>

#include <algorithm>
#include <cstring>

#include "failures/location_text.h"
#include "failures/signal_failure.h"
#include "platform/platform.h"

namespace Console {
namespace {

// Written by the fault handler, which may not throw: the entry frame reports it.
Failure_Record Signal_Handler_Failure;

// Fills the record in place, so the handler functions below can reuse one static record. Bytes of
// Msg past the new length keep their old content and no terminator is written, so readers must go
// by Msg_Length.
void Fill_Record(Failure_Record& Record, const Failure_Kind& Kind, std::string_view Message) {
  const std::size_t Length = std::min(Message.size(), Max_Message_Length);
  // Only the address is kept, and Failure::Is compares it, so Kind must outlive the record, as the
  // constants of failure_kinds.h do.
  Record.Id = &Kind;
  Record.Msg_Length = static_cast<std::uint8_t>(Length);
  std::memcpy(Record.Msg, Message.data(), Length);
}

Failure_Record Make_Failure_Record(const Failure_Kind& Kind, std::string_view Message) {
  Failure_Record Record;
  Fill_Record(Record, Kind, Message);
  return Record;
}

}  // namespace

// The characters are copied into the thrown object, so Message may view a local buffer, as it does
// when Raise_With_Location calls.
void Raise_Exception(const Failure_Kind& Kind, std::string_view Message) {
  throw Failure(Make_Failure_Record(Kind, Message));
}

void Raise_With_Location(const Failure_Kind& Kind, std::string_view File, long Line) {
  char Text[Max_Message_Length];
  const std::size_t Length = Build_Location_Text(File, Line, Text);
  Raise_Exception(Kind, std::string_view(Text, Length));
}

void Raise_Constraint_Error(std::string_view File, long Line) {
  Raise_With_Location(CONSTRAINT_ERROR, File, Line);
}

void Raise_Program_Error(std::string_view File, long Line) {
  Raise_With_Location(PROGRAM_ERROR, File, Line);
}

void Raise_Storage_Error(std::string_view File, long Line) {
  Raise_With_Location(STORAGE_ERROR, File, Line);
}

void Raise_Here(const Failure_Kind& Kind, const char* Path, int Line) {
  Raise_With_Location(Kind, Simple_File_Name(Path), Line);
}

// Message must be non-null and zero-terminated, since its length is found by scanning. The record
// is filled first because Leave_To_Guard does not come back here.
void Raise_From_Signal_Handler(const Failure_Kind& Kind, const char* Message) {
  Fill_Record(Signal_Handler_Failure, Kind, Message);
  Platform::Leave_To_Guard();
}

const Failure_Record& Record_From_Signal_Handler(const Failure_Kind& Kind, const char* Message) {
  Fill_Record(Signal_Handler_Failure, Kind, Message);
  return Signal_Handler_Failure;
}

// Id is null only until the first fill, and nothing here clears it again.
bool Signal_Handler_Failure_Recorded() {
  return Signal_Handler_Failure.Id != nullptr;
}

const Failure_Record& Failure_From_Signal_Handler() {
  return Signal_Handler_Failure;
}

// Id is followed unchecked, so the record must have been filled.
std::string_view Exception_Name(const Failure_Record& Record) {
  return Record.Id->Full_Name;
}

// The view points into Record itself and is good only while that record lives and is not refilled.
std::string_view Exception_Message(const Failure_Record& Record) {
  return std::string_view(Record.Msg, Record.Msg_Length);
}

}  // namespace Console
