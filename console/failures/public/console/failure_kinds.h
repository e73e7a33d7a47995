// The failure kinds that the console runtime and its programs raise, each with the name
// that a report prints. A kind is identified by its address.
#pragma once

namespace Console {

struct Failure_Kind {
  const char* Full_Name;
};

inline constexpr Failure_Kind CONSTRAINT_ERROR{"CONSTRAINT_ERROR"};
inline constexpr Failure_Kind PROGRAM_ERROR{"PROGRAM_ERROR"};
inline constexpr Failure_Kind STORAGE_ERROR{"STORAGE_ERROR"};

inline constexpr Failure_Kind STATUS_ERROR{"CORE.IO_EXCEPTIONS.STATUS_ERROR"};
inline constexpr Failure_Kind MODE_ERROR{"CORE.IO_EXCEPTIONS.MODE_ERROR"};
inline constexpr Failure_Kind NAME_ERROR{"CORE.IO_EXCEPTIONS.NAME_ERROR"};
inline constexpr Failure_Kind USE_ERROR{"CORE.IO_EXCEPTIONS.USE_ERROR"};
inline constexpr Failure_Kind DEVICE_ERROR{"CORE.IO_EXCEPTIONS.DEVICE_ERROR"};
inline constexpr Failure_Kind END_ERROR{"CORE.IO_EXCEPTIONS.END_ERROR"};
inline constexpr Failure_Kind DATA_ERROR{"CORE.IO_EXCEPTIONS.DATA_ERROR"};
inline constexpr Failure_Kind LAYOUT_ERROR{"CORE.IO_EXCEPTIONS.LAYOUT_ERROR"};

}  // namespace Console
