// The write request to a standard stream, as the output files call it for the standard
// streams: on Windows the C runtime's, through `Write`.
#pragma once

#include <cstddef>

#include "platform/platform.h"

namespace Console::Platform {

/// `Write`.
inline bool Write_Standard(Standard_Stream Stream, const char* Data, std::size_t Length) {
  return Write(Stream, Data, Length);
}

}  // namespace Console::Platform
