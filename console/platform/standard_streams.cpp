// The adapter of the standard streams to the platform's reads and writes.
#include "platform/standard_streams.h"

#include "platform/standard_write.h"

namespace Console::Platform {

long Standard_Input_Source::Read(unsigned char* Buffer, std::size_t Capacity) {
  return Platform::Read(Standard_Stream::Input, Buffer, Capacity);
}

void Standard_Input_Source::Give_Back(std::size_t Unread) {
  Give_Back_Input(Unread);
}

bool Standard_Output_Sink::Write(const char* Data, std::size_t Length) {
  return Write_Standard(Stream_, Data, Length);
}

constinit Standard_Input_Source Standard_Input_Bytes;
constinit Standard_Output_Sink Standard_Output_Bytes(Standard_Stream::Output);
constinit Standard_Output_Sink Standard_Error_Bytes(Standard_Stream::Error);

}  // namespace Console::Platform
