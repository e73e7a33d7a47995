// The one-bit shifts and rotations of an `Unsigned_32`.
#pragma once

#include <console/number_types.h>

#include <cstdint>

namespace Bit_Operations {

using Console::Unsigned_32;

constexpr Unsigned_32 Shift_Left(Unsigned_32 Value, int Amount) {
  return Value << Amount;
}
constexpr Unsigned_32 Shift_Right(Unsigned_32 Value, int Amount) {
  return Value >> Amount;
}
// Rotations written out: the C++ libraries disagree on the type of std::rotl's count (int in
// libstdc++, unsigned in libc++ 14), and either conversion warns under -Wsign-conversion.
constexpr Unsigned_32 Rotate_Left(Unsigned_32 Value, int Amount) {
  const unsigned Count = static_cast<unsigned>(Amount) & 31U;
  return static_cast<Unsigned_32>(Value << Count | Value >> ((32U - Count) & 31U));
}
constexpr Unsigned_32 Rotate_Right(Unsigned_32 Value, int Amount) {
  const unsigned Count = static_cast<unsigned>(Amount) & 31U;
  return static_cast<Unsigned_32>(Value >> Count | Value << ((32U - Count) & 31U));
}
static_assert(Rotate_Left(0x80000001U, 1) == 3U && Rotate_Right(3U, 1) == 0x80000001U);
static_assert(Rotate_Left(5U, 0) == 5U && Rotate_Right(5U, 32) == 5U);
/// Shifts right, copying bit 31 into the places it leaves.
constexpr Unsigned_32 Shift_Right_Arithmetic(Unsigned_32 Value, int Amount) {
  return static_cast<Unsigned_32>(static_cast<std::int32_t>(Value) >> Amount);
}

static_assert(Shift_Right_Arithmetic(0x8000'0000, 1) == 0xC000'0000);
static_assert(Rotate_Right(1, 1) == 0x8000'0000 && Rotate_Left(0x8000'0000, 1) == 1);

}  // namespace Bit_Operations
