// The jump out of a signal handler on Linux. The signal mask needs no saving: the
// fault handler is installed with SA_NODEFER and blocks nothing.
#pragma once

#include <setjmp.h>

namespace Console::Platform {
using Jump_Buffer = sigjmp_buf;
}  // namespace Console::Platform

#define CONSOLE_SET_JUMP(Buffer) sigsetjmp(Buffer, 0)
#define CONSOLE_LONG_JUMP(Buffer) siglongjmp(Buffer, 1)
