// The three console files bound to the process's standard streams: their set-up at start
// and their closing at the end of a run.
#pragma once

#include <cstdint>

#include "input_stream.h"
#include "platform.h"

namespace Console {

struct Input_File {
  Input_Stream& Stream;
  bool Page_Marks = false;  // a form feed is a page mark: the stream is a regular disk file
  bool Open = false;
};

struct Output_File {
  Platform::Standard_Stream Stream;
  std::uint64_t Column = 1;
  bool Open = false;
};

Input_File& Standard_Input();
Output_File& Standard_Output();
Output_File& Standard_Error();

/// Sets up standard input, standard output and standard error, in that order. Output is
/// written as it happens: the files keep no buffer.
void Set_Up_Console_Files();

/// The closer: closes standard error, standard output and standard input, in that order,
/// skipping those already closed. A writing file whose line is open first gets one line
/// end. A failure stops the closer and leaves the files after it open.
void Close_Console_Files();

}  // namespace Console
