// The console files of the standard streams, their set-up and their closer.
#include "console_files.h"

#include "text_output.h"

namespace Console {
namespace {

// Holds one static object for each standard stream and hands out references, so callers share
// their state. Input is read through a byte source and a stream over it, while the output files
// hold only a stream, a column and a flag. All start closed until the set-up marks them open.
class Standard_Input_Source final : public Byte_Source {
 public:
  long Read(unsigned char* Buffer, std::size_t Capacity) override {
    return Platform::Read(Platform::Standard_Stream::Input, Buffer, Capacity);
  }
};

// The definitions stay in this order because each of the first three is built on the one before
// it.
Standard_Input_Source Input_Source;
Input_Stream Input_Buffer(Input_Source);
Input_File Input{Input_Buffer};
Output_File Output{Platform::Standard_Stream::Output};
Output_File Error{Platform::Standard_Stream::Error};

}  // namespace

Input_File& Standard_Input() {
  return Input;
}
Output_File& Standard_Output() {
  return Output;
}
Output_File& Standard_Error() {
  return Error;
}

void Set_Up_Console_Files() {
  Input.Page_Marks = Platform::Is_Regular_File(Platform::Standard_Stream::Input);
  Input.Open = true;
  Platform::Keep_Broken_Pipes_From_Ending_Process();
  Output.Open = true;
  Error.Open = true;
}

void Close_Console_Files() {
  for (Output_File* File : {&Error, &Output}) {
    if (File->Open) Close(*File);
  }
  Input.Open = false;
}

}  // namespace Console
