// Standard input as a console file, over the platform's standard input.
#include "input/input_file.h"
#include "platform/platform.h"
#include "platform/standard_streams.h"

namespace Console {
namespace {

constinit Input_Stream Input_Buffer(Platform::Standard_Input_Bytes);

}  // namespace

constinit Input_File Standard_Input_File{Input_Buffer};

void Open_Standard_Input() {
  Standard_Input_File.Regular_File = Platform::Is_Regular_File(Platform::Standard_Stream::Input);
  Standard_Input_File.Open = true;
}

void Close(Input_File& File) {
  if (File.Open && File.Regular_File) File.Stream.Give_Back_Unread();
  File.Open = false;
}

}  // namespace Console
