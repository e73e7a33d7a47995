// The shared numeric types of the console conventions.
#pragma once

#include <cstdint>

namespace Console {

using Integer = std::int32_t;
using Unsigned_32 = std::uint32_t;
inline constexpr Unsigned_32 Unsigned_32_Last = 0xFFFF'FFFF;

/// A field width, 0..255.
using Field = int;
inline constexpr Field Field_Last = 255;

/// A number base, 2..16.
using Number_Base = int;
inline constexpr Number_Base Number_Base_First = 2;
inline constexpr Number_Base Number_Base_Last = 16;

}  // namespace Console
