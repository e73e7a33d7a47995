// The byte streams under the console files: where an input stream gets its bytes and where
// an output file hands them. The standard streams implement them over the platform; tests
// put their own in their place.
#pragma once

#include <cstddef>

namespace Console {

/// What a read returns besides a positive byte count.
inline constexpr long Read_End_Of_Input = 0;
inline constexpr long Read_Failed = -1;

class Byte_Source {
 public:
  /// Returns a positive count of bytes put into `Buffer`, `Read_End_Of_Input`, or
  /// `Read_Failed` for a read error.
  virtual long Read(unsigned char* Buffer, std::size_t Capacity) = 0;

  /// Called once at the end of a run with the count of bytes of the last `Read` that were
  /// never used, so that a source that can give them back does.
  virtual void Give_Back(std::size_t Unread) { (void)Unread; }

 protected:
  ~Byte_Source() = default;
};

class Byte_Sink {
 public:
  /// Hands `Length` bytes over in one write request; false when not all were accepted.
  virtual bool Write(const char* Data, std::size_t Length) = 0;

 protected:
  ~Byte_Sink() = default;
};

}  // namespace Console
