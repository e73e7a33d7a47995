// The process's standard streams as byte streams, for the console files to stand on.
#pragma once

#include "byte_streams.h"
#include "platform.h"

namespace Console::Platform {

/// Standard input; it gives unread bytes back by moving the file position.
class Standard_Input_Source final : public Byte_Source {
 public:
  long Read(unsigned char* Buffer, std::size_t Capacity) override;
  void Give_Back(std::size_t Unread) override;
};

class Standard_Output_Sink final : public Byte_Sink {
 public:
  explicit constexpr Standard_Output_Sink(Standard_Stream Stream) : Stream_(Stream) {}
  bool Write(const char* Data, std::size_t Length) override;
  Standard_Stream Stream() const { return Stream_; }

 private:
  Standard_Stream Stream_;
};

// Constant-initialised: nothing runs at start-up for them.
extern Standard_Input_Source Standard_Input_Bytes;
extern Standard_Output_Sink Standard_Output_Bytes;
extern Standard_Output_Sink Standard_Error_Bytes;

}  // namespace Console::Platform
