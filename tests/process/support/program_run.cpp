// What a child process does the same way on every platform.
#include "program_run.h"

namespace Test_Support {

testing::AssertionResult Wait_Failed(const std::string& Why, const std::string& Text,
                                     const std::string& Written) {
  return testing::AssertionFailure()
         << Why << " before [" << Text << "]; it wrote [" << Written << "]";
}

void Child::Close_Input() {
  Close_If_Open(Input_);
}

void Child::Close_Output() {
  Close_If_Open(Output_);
}

}  // namespace Test_Support
