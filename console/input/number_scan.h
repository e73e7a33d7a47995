// Evaluating a gathered number literal: sign, decimal numeral, based part, exponent.
// An evaluation failure stands for a CONSTRAINT_ERROR of the evaluation; it is returned,
// not raised, since the readers turn every one of them into DATA_ERROR with the converted
// message, and a throw that is caught at once would double the cost of every rejected
// literal.
#pragma once

#include <console/number_types.h>

#include <cstddef>
#include <string_view>

namespace Console {

/// The value of a literal and the position where evaluation stopped; `Valid` is false
/// after an evaluation failure, and the rest is then meaningless.
template <typename Item_Type>
struct Scan_Result {
  bool Valid;
  Item_Type Value;
  std::size_t Stop;
};

/// Evaluates `Text` as an `Unsigned_32` literal from its first character. A "-" is allowed
/// before a value of 0 only. Fails for an empty text, a sign alone, a misplaced
/// underscore, a base outside 2..16, a digit too large for its base, a missing closing
/// mark or overflow.
Scan_Result<Unsigned_32> Scan_Unsigned(std::string_view Text);

/// As `Scan_Unsigned` for an `Integer`: takes the sign, then scans the rest as unsigned.
Scan_Result<Integer> Scan_Integer(std::string_view Text);

}  // namespace Console
