// Texts, line ends and closing for the output console files.
#include <console/failure.h>
#include <console/text_output.h>

#include "output_file.h"

namespace Console {

void Put(Output_File& File, std::string_view Text) {
  if (!File.Open) Raise_Here(STATUS_ERROR);
  if (Text.empty()) return;
  if (!File.Sink->Write(Text.data(), Text.size())) Raise_Here(DEVICE_ERROR);
  File.Column += Text.size();
}

void New_Line(Output_File& File, long Spacing) {
  if (Spacing < 1) Raise_Here(CONSTRAINT_ERROR);
  if (!File.Open) Raise_Here(STATUS_ERROR);
  for (long Count = 0; Count < Spacing; ++Count) {
    if (!File.Sink->Write("\n", 1)) Raise_Here(DEVICE_ERROR);
  }
  File.Column = 1;
}

void Close(Output_File& File) {
  if (File.Column != 1) New_Line(File);
  File.Open = false;
}

void Put(std::string_view Text) {
  Put(Standard_Output(), Text);
}

void New_Line(long Spacing) {
  New_Line(Standard_Output(), Spacing);
}

}  // namespace Console
