// The image of an unsigned number: decimal digits, or a based numeral such as 16#FF#,
// right-aligned in a field.
#pragma once

#include <console/number_types.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Console {

/// The longest image: a field of 255 columns.
inline constexpr std::size_t Max_Image_Length = Field_Last;

/// Builds the image of `Item` at the end of `Image` and returns it: the digits in `Base`
/// (a based numeral "B#digits#" unless `Base` is 10, digits above 9 upper case), with
/// blanks in front up to `Width` columns; a longer image is never cut. Raises
/// CONSTRAINT_ERROR for a `Width` outside 0..255 or a `Base` outside 2..16.
std::string_view Build_Unsigned_Image(Unsigned_32 Item, Field Width, Number_Base Base,
                                      char (&Image)[Max_Image_Length]);

}  // namespace Console
