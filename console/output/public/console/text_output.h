// Writing texts and line ends to standard output.
#pragma once

#include <string_view>

namespace Console {

/// Writes `Text` to standard output unchanged, in one write request; the column grows by
/// its length. An empty text writes nothing. Raises STATUS_ERROR once standard output is
/// closed, DEVICE_ERROR when the stream does not take the whole text (the column is then
/// unchanged).
void Put(std::string_view Text);

/// Writes `Spacing` line feeds to standard output, one write each, and sets the column to 1.
/// Raises CONSTRAINT_ERROR for a `Spacing` below 1 before anything is written, STATUS_ERROR
/// once standard output is closed, DEVICE_ERROR when a line feed is refused (the column is
/// then not reset).
void New_Line(long Spacing = 1);

}  // namespace Console
