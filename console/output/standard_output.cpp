// Standard output and standard error as console files, over the platform's streams.
#include "output_file.h"
#include "platform/standard_streams.h"

namespace Console {
namespace {

constinit Output_File Output{&Platform::Standard_Output_Bytes};
constinit Output_File Error{&Platform::Standard_Error_Bytes};

}  // namespace

Output_File& Standard_Output() {
  return Output;
}
Output_File& Standard_Error() {
  return Error;
}

void Open_Standard_Output_And_Error() {
  Output.Open = true;
  Error.Open = true;
}

}  // namespace Console
