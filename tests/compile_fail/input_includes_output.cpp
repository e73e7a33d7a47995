// The input facility does not link the output facility: with the include directories of
// the input facility's target, an include of an offered header of the output must not
// compile.
#include "output/output_file.h"
