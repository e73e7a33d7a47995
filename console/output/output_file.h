// The output console files, standard output and standard error, and the operations on a
// given one: texts, line ends and closing.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/byte_streams.h"

namespace Console {

struct Output_File {
  Byte_Sink* Sink;
  std::uint64_t Column = 1;
  bool Open = false;
};

/// The files themselves, constant-initialised over the platform's streams.
extern Output_File Standard_Output_File;
extern Output_File Standard_Error_File;

inline Output_File& Standard_Output() {
  return Standard_Output_File;
}
inline Output_File& Standard_Error() {
  return Standard_Error_File;
}

/// Sets up standard output and standard error, in that order, and opens them. Output is
/// written as it happens: the files keep no buffer.
void Open_Standard_Output_And_Error();

/// Writes `Text` unchanged in one write request; the column grows by its length. An empty
/// text writes nothing. Raises STATUS_ERROR when the file is closed, DEVICE_ERROR when
/// the sink does not take the whole text (the column is then unchanged).
void Put(Output_File& File, std::string_view Text);

/// Writes `Spacing` line feeds, one write each, and sets the column to 1. Raises
/// CONSTRAINT_ERROR for a `Spacing` below 1 before anything is written, STATUS_ERROR
/// when the file is closed, DEVICE_ERROR when a line feed is refused (the column is then
/// not reset).
void New_Line(Output_File& File, long Spacing = 1);

/// Ends an open line with one line end as `New_Line` writes it, then closes the file; at
/// column 1 nothing is written. Raises what `New_Line` raises; the file then stays open.
void Close(Output_File& File);

}  // namespace Console
