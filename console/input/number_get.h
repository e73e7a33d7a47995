// The generic reader of numbers from an input console file.
#pragma once

#include <console/number_io.h>

#include "input/input_file.h"

namespace Console {

/// Reads one literal of `Item_Type` from `File`, as `Number_IO::Get` does; `Declared_At`
/// is the place of the reader's declaration, named in the message of a rejected literal.
/// Raises STATUS_ERROR when `File` is closed.
template <typename Item_Type>
void Get_Number(Input_File& File, Item_Type& Item, const Source_Place& Declared_At);

extern template void Get_Number(Input_File&, Integer&, const Source_Place&);
extern template void Get_Number(Input_File&, Unsigned_32&, const Source_Place&);

/// The place of the declaration of the reader for `Integer` that the runtime provides.
const Source_Place& Integer_Reader_Place();

}  // namespace Console
