// Text, line ends and closing for the output console files.
#include "text_output.h"

#include "failure.h"

namespace Console {

// Text and line ends go straight to the platform stream, while `Column`, 1 at a line's start,
// tells `Close` whether a line is open.
void Put(Output_File& File, std::string_view Text) {
  if (!File.Open) Raise_Here(STATUS_ERROR);
  if (Text.empty()) return;
  if (!Platform::Write(File.Stream, Text.data(), Text.size())) Raise_Here(DEVICE_ERROR);
  File.Column += Text.size();
}

void New_Line(Output_File& File, long Spacing) {
  if (Spacing < 1) Raise_Here(CONSTRAINT_ERROR);
  if (!File.Open) Raise_Here(STATUS_ERROR);
  for (long Count = 0; Count < Spacing; ++Count) {
    if (!Platform::Write(File.Stream, "\n", 1)) Raise_Here(DEVICE_ERROR);
  }
  File.Column = 1;
}

void Close(Output_File& File) {
  // Comes before `Open` is cleared because `New_Line` raises on a closed file; a second `Close`
  // finds column 1 and writes nothing.
  if (File.Column != 1) New_Line(File);
  File.Open = false;
}

}  // namespace Console
