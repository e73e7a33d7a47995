// The system calls that a child's kernel refuses from its exec on: a seccomp filter, set in
// the child after fork. Linux only.
#pragma once

#include <vector>

#include "program_run.h"

namespace Test_Support::Posix {

/// Makes the kernel refuse each of `Calls` with EPERM from here on; true when it is set up
/// (or there is nothing to refuse). Allocates nothing: safe between fork and exec.
bool Refuse_System_Calls(const std::vector<Refused_System_Call>& Calls);

}  // namespace Test_Support::Posix
