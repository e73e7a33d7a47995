// The jump out of a structured-exception filter on Windows.
#pragma once

#include <csetjmp>

namespace Console::Platform {
using Jump_Buffer = std::jmp_buf;
}  // namespace Console::Platform

#define CONSOLE_SET_JUMP(Buffer) setjmp(Buffer)
#define CONSOLE_LONG_JUMP(Buffer) std::longjmp(Buffer, 1)
