// Texts, line ends and closing for standard output and the output console files.
#include <console/text_output.h>

#include "output/output_file.h"

namespace Console {

void Put_Line_Feeds(Output_File& File, long Count) {
  for (; Count > 0; --Count) {
    if (!Write_Bytes(File, "\n", 1)) Raise_Here(DEVICE_ERROR);
  }
}

void Close(Output_File& File) {
  if (File.Column != 1) New_Line(File, 1);
  File.Open = false;
}

void Put(std::string_view Text) {
  Put(Standard_Output_File, Text);
}

void New_Line(long Spacing) {
  New_Line(Standard_Output_File, Spacing);
}

}  // namespace Console
