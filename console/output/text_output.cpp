// Texts, line ends and closing for the output console files.
#include <console/failure.h>
#include <console/text_output.h>

#include "output_file.h"

namespace Console {
namespace {

// The bodies, inlined into both the standard-output operations that programs call and the
// forms on a given file: a text or a line end costs one call before the write.
[[gnu::always_inline]] inline void Put_Text(Output_File& File, std::string_view Text) {
  if (!File.Open) Raise_Here(STATUS_ERROR);
  if (Text.empty()) return;
  if (!File.Sink->Write(Text.data(), Text.size())) Raise_Here(DEVICE_ERROR);
  File.Column += Text.size();
}

[[gnu::always_inline]] inline void Put_Line_Ends(Output_File& File, long Spacing) {
  if (Spacing < 1) Raise_Here(CONSTRAINT_ERROR);
  if (!File.Open) Raise_Here(STATUS_ERROR);
  do {
    if (!File.Sink->Write("\n", 1)) Raise_Here(DEVICE_ERROR);
  } while (--Spacing != 0);
  File.Column = 1;
}

}  // namespace

void Put(Output_File& File, std::string_view Text) {
  Put_Text(File, Text);
}

void New_Line(Output_File& File, long Spacing) {
  Put_Line_Ends(File, Spacing);
}

void Close(Output_File& File) {
  if (File.Column != 1) Put_Line_Ends(File, 1);
  File.Open = false;
}

void Put(std::string_view Text) {
  Put_Text(Standard_Output_File, Text);
}

void New_Line(long Spacing) {
  Put_Line_Ends(Standard_Output_File, Spacing);
}

}  // namespace Console
