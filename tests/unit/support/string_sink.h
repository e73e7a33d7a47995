// A byte sink over a string for the output files: it records each write request, and can
// refuse the request with a given number, after taking part of it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/byte_streams.h"

namespace Test_Support {

class String_Sink final : public Console::Byte_Sink {
 public:
  /// Refuses the write request numbered `Failing_Request` (0 for the first), taking at most
  /// `Accepted_Before_Failure` of its bytes; never refuses when `Failing_Request` is npos.
  explicit String_Sink(std::size_t Failing_Request = std::string::npos,
                       std::size_t Accepted_Before_Failure = 0)
      : Failing_Request_(Failing_Request), Accepted_Before_Failure_(Accepted_Before_Failure) {}

  bool Write(const char* Data, std::size_t Length) override {
    const bool Fails = Requests.size() == Failing_Request_;
    // A refused request takes less than all of its bytes.
    const std::size_t Taken =
        Fails ? std::min(Accepted_Before_Failure_, Length == 0 ? 0 : Length - 1) : Length;
    Requests.emplace_back(Data, Length);
    Written.append(Data, Taken);
    return !Fails;
  }

  std::vector<std::string> Requests;  // every request, whole, as it was handed over
  std::string Written;                // what was accepted

 private:
  std::size_t Failing_Request_;
  std::size_t Accepted_Before_Failure_;
};

}  // namespace Test_Support
