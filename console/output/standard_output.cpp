// Standard output and standard error as console files, over the platform's streams.
#include "output/output_file.h"
#include "platform/standard_streams.h"

namespace Console {

constinit Output_File Standard_Output_File{&Platform::Standard_Output_Bytes};
constinit Output_File Standard_Error_File{&Platform::Standard_Error_Bytes};

void Open_Standard_Output_And_Error() {
  Standard_Output_File.Open = true;
  Standard_Error_File.Open = true;
}

}  // namespace Console
