// The one-bit shifts and rotations of an `Unsigned_32`.
#pragma once

#include <console/number_types.h>

#include <bit>

namespace Bit_Operations {

using Console::Unsigned_32;

constexpr Unsigned_32 Shift_Left(Unsigned_32 Value, int Amount) {
  return Value << Amount;
}
constexpr Unsigned_32 Shift_Right(Unsigned_32 Value, int Amount) {
  return Value >> Amount;
}
constexpr Unsigned_32 Rotate_Left(Unsigned_32 Value, int Amount) {
  return std::rotl(Value, Amount);
}
constexpr Unsigned_32 Rotate_Right(Unsigned_32 Value, int Amount) {
  return std::rotr(Value, Amount);
}
/// Shifts right, copying bit 31 into the places it leaves.
constexpr Unsigned_32 Shift_Right_Arithmetic(Unsigned_32 Value, int Amount) {
  return static_cast<Unsigned_32>(static_cast<std::int32_t>(Value) >> Amount);
}

static_assert(Shift_Right_Arithmetic(0x8000'0000, 1) == 0xC000'0000);
static_assert(Rotate_Right(1, 1) == 0x8000'0000 && Rotate_Left(0x8000'0000, 1) == 1);

}  // namespace Bit_Operations
