// Raising failures: the failure record that travels as a C++ exception, and the operations
// that raise one with a message or a location text.
#pragma once

#include <console/failure_kinds.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Console {

/// The longest message a failure carries; a longer one keeps its first 200 characters.
inline constexpr std::size_t Max_Message_Length = 200;

/// The current failure: its kind and a message of at most 200 characters.
struct Failure_Record {
  const Failure_Kind* Id = nullptr;
  std::uint8_t Msg_Length = 0;
  char Msg[Max_Message_Length];
};

/// What travels from a raise to its handler.
class Failure {
 public:
  explicit Failure(const Failure_Record& Record) : Record_(Record) {}
  const Failure_Record& Record() const { return Record_; }
  bool Is(const Failure_Kind& Kind) const { return Record_.Id == &Kind; }

 private:
  Failure_Record Record_;
};

/// Raises `Kind` with `Message`; a message over 200 characters keeps its first 200.
[[noreturn]] void Raise_Exception(const Failure_Kind& Kind, std::string_view Message);

/// Raises `Kind` with the location text of `File` and `Line`: the file name (at most 200
/// characters), then ":" and the digits of a positive `Line` when they still fit.
[[noreturn]] void Raise_With_Location(const Failure_Kind& Kind, std::string_view File, long Line);
[[noreturn]] void Raise_Constraint_Error(std::string_view File, long Line);
[[noreturn]] void Raise_Program_Error(std::string_view File, long Line);
[[noreturn]] void Raise_Storage_Error(std::string_view File, long Line);

/// Raises `Kind` at the place of the call: the simple name of the caller's source file and
/// its line. This is how the checks of the runtime and of the programs raise.
[[noreturn]] void Raise_Here(const Failure_Kind& Kind, const char* Path = __builtin_FILE(),
                             int Line = __builtin_LINE());

/// The full name of the failure's kind, and its message (0 to 200 characters).
std::string_view Exception_Name(const Failure_Record& Record);
std::string_view Exception_Message(const Failure_Record& Record);

}  // namespace Console
