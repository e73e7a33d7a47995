// The writing half of the number reader and writer.
#include <console/number_io.h>

#include "output/output_file.h"
#include "unsigned_image.h"

namespace Console {

template <typename Item_Type>
void Number_IO<Item_Type>::Put(Item_Type Item, Field Width,
                               Number_Base Base) const requires Unsigned_Number<Item_Type> {
  char Image[Max_Image_Length];
  Console::Put(Standard_Output_File, Build_Unsigned_Image(Item, Width, Base, Image));
}

template void Number_IO<Unsigned_32>::Put(Unsigned_32, Field, Number_Base) const;

}  // namespace Console
