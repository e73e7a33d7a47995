// The console files of the standard streams: their set-up and their closer.
#include "console_files.h"

#include <console/failure.h>

#include <initializer_list>

#include "input/input_file.h"
#include "output/output_file.h"
#include "platform/platform.h"

namespace Console {

void Set_Up_Console_Files() {
  Open_Standard_Input();
  // A write that the system would answer by ending the process ends it without a report:
  // the run does not start, as where the fault hook is refused.
  if (!Platform::Keep_Write_Failures_From_Ending_Process()) Raise_Here(PROGRAM_ERROR);
  Open_Standard_Output_And_Error();
}

void Close_Console_Files() {
  for (Output_File* File : {&Standard_Error(), &Standard_Output()}) {
    if (File->Open) Close(*File);
  }
  Close(Standard_Input());
}

}  // namespace Console
