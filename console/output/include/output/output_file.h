// The output console files, standard output and standard error, and the operations on a
// given one: texts, line ends and closing. Texts and line ends are inline, so that a text,
// an image or a line end costs one call before its write.
#pragma once

#include <console/failure.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/byte_streams.h"
#include "platform/standard_streams.h"
#include "platform/standard_write.h"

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

/// Hands bytes to the file's sink; standard output's is written to directly, without a
/// virtual call, as it is on the hot path.
inline bool Write_Bytes(Output_File& File, const char* Data, std::size_t Length) {
  if (File.Sink == &Platform::Standard_Output_Bytes) [[likely]] {
    return Platform::Write_Standard(Platform::Standard_Stream::Output, Data, Length);
  }
  return File.Sink->Write(Data, Length);
}

/// Sets up standard output and standard error, in that order, and opens them. Output is
/// written as it happens: the files keep no buffer.
void Open_Standard_Output_And_Error();

/// Writes `Text` unchanged in one write request; the column grows by its length. An empty
/// text writes nothing. Raises STATUS_ERROR when the file is closed, DEVICE_ERROR when
/// the sink does not take the whole text (the column is then unchanged).
inline void Put(Output_File& File, std::string_view Text) {
  if (!File.Open) Raise_Here(STATUS_ERROR);
  if (Text.empty()) return;
  if (!Write_Bytes(File, Text.data(), Text.size())) Raise_Here(DEVICE_ERROR);
  File.Column += Text.size();
}

/// Writes `Count` line feeds, one write each, and leaves the column as it is. Raises
/// DEVICE_ERROR when one is refused.
void Put_Line_Feeds(Output_File& File, long Count);

/// Writes `Spacing` line feeds, one write each, and sets the column to 1. Raises
/// CONSTRAINT_ERROR for a `Spacing` below 1 before anything is written, STATUS_ERROR
/// when the file is closed, DEVICE_ERROR when a line feed is refused (the column is then
/// not reset).
inline void New_Line(Output_File& File, long Spacing) {
  if (Spacing < 1) Raise_Here(CONSTRAINT_ERROR);
  if (!File.Open) Raise_Here(STATUS_ERROR);
  // The line feeds before the last one, apart: a single line end then keeps nothing in
  // registers across its write.
  if (Spacing != 1) Put_Line_Feeds(File, Spacing - 1);
  if (!Write_Bytes(File, "\n", 1)) Raise_Here(DEVICE_ERROR);
  File.Column = 1;
}

/// Ends an open line with one line end as `New_Line` writes it, then closes the file; at
/// column 1 nothing is written. Raises what `New_Line` raises; the file then stays open.
void Close(Output_File& File);

}  // namespace Console
