// The reader for `Integer` that the runtime provides.
#include <console/number_io.h>

#include "number_get.h"

namespace Console {
namespace {

constinit const Number_IO<Integer> Integer_IO;

}  // namespace

const Source_Place& Integer_Reader_Place() {
  return Integer_IO.Declared_At();
}

void Get(Integer& Item) {
  Integer_IO.Get(Item);
}

}  // namespace Console
