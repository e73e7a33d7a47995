// The console file of standard input.
#pragma once

#include "input_stream.h"

namespace Console {

struct Input_File {
  Input_Stream& Stream;
  bool Regular_File = false;  // a form feed is then a page mark, and unread input is given back
  bool Open = false;
};

/// The file itself, constant-initialised over the platform's standard input.
extern Input_File Standard_Input_File;

inline Input_File& Standard_Input() {
  return Standard_Input_File;
}

/// Sets up standard input: records whether it is a regular disk file, and opens it.
void Open_Standard_Input();

/// Closes `File`. When it is a regular file, the bytes read ahead and never used go back to
/// it, so that whatever reads the file next starts just after the last character used.
void Close(Input_File& File);

}  // namespace Console
