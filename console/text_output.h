// Writing texts and line ends to an output console file, and closing it.
#pragma once

#include <string_view>

#include "console_files.h"

namespace Console {

/// Writes `Text` unchanged in one write request; the column grows by its length. An empty
/// text writes nothing. Raises STATUS_ERROR when the file is closed, DEVICE_ERROR when
/// the stream does not take the whole text (the column is then unchanged).
void Put(Output_File& File, std::string_view Text);
inline void Put(std::string_view Text) {
  Put(Standard_Output(), Text);
}

/// Writes `Spacing` line feeds, one write each, and sets the column to 1. Raises
/// CONSTRAINT_ERROR for a `Spacing` below 1 before anything is written, STATUS_ERROR
/// when the file is closed, DEVICE_ERROR when a line feed is refused (the column is then
/// not reset).
void New_Line(Output_File& File, long Spacing = 1);
inline void New_Line(long Spacing = 1) {
  New_Line(Standard_Output(), Spacing);
}

/// Ends an open line with one line end as `New_Line` writes it, then closes the file.
/// Raises what `New_Line` raises; the file then stays open.
void Close(Output_File& File);

}  // namespace Console
