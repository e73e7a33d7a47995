// Assertions on failures: the kind and the message checked together.
#pragma once

#include <console/failure.h>
#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace Test_Support {

/// Runs `Action`; succeeds when it raises `Kind` with a message that matches the regular
/// expression `Message_Pattern` as a whole.
template <typename Action>
testing::AssertionResult Raises(Action&& Run, const Console::Failure_Kind& Kind,
                                const std::string& Message_Pattern) {
  try {
    Run();
  } catch (const Console::Failure& Raised) {
    const std::string Message(Console::Exception_Message(Raised.Record()));
    const std::string Name(Console::Exception_Name(Raised.Record()));
    if (Raised.Is(Kind) && std::regex_match(Message, std::regex(Message_Pattern))) {
      return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << "raised " << Name << " : \"" << Message << "\", expected " << Kind.Full_Name
           << " matching \"" << Message_Pattern << "\"";
  }
  return testing::AssertionFailure() << "nothing raised, expected " << Kind.Full_Name;
}

}  // namespace Test_Support
