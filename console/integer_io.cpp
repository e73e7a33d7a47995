// The reader for `Integer` that the runtime provides.
#include "number_io.h"

namespace Console {
namespace {

constinit const Number_IO<Integer> Integer_IO;

}  // namespace

void Get(Integer& Item) {
  Integer_IO.Get(Item);
}
void Get(Input_File& File, Integer& Item) {
  Integer_IO.Get(File, Item);
}

}  // namespace Console
