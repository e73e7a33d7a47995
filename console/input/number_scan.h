// Evaluating a gathered number literal: sign, decimal numeral, based part, exponent.
// Every evaluation failure raises CONSTRAINT_ERROR; the readers convert it.
#pragma once

#include <console/number_types.h>

#include <cstddef>
#include <string_view>

namespace Console {

/// Evaluates `Text` as an `Unsigned_32` literal from its first character and sets `Stop`
/// to the position where evaluation stopped. A "-" is allowed before a value of 0 only.
/// Raises CONSTRAINT_ERROR for an empty text, a sign alone, a misplaced underscore, a base
/// outside 2..16, a digit too large for its base, a missing closing mark or overflow.
Unsigned_32 Scan_Unsigned(std::string_view Text, std::size_t& Stop);

/// As `Scan_Unsigned` for an `Integer`: takes the sign, then scans the rest as unsigned.
Integer Scan_Integer(std::string_view Text, std::size_t& Stop);

}  // namespace Console
