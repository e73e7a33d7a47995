// The jump out of the fault callback on Windows. It restores registers only, unlike the C
// runtime's longjmp, which unwinds the frames between: the callback runs on a stack of its
// own, from which no frame of the guarded code can be walked to.
#pragma once

namespace Console::Platform {
using Jump_Buffer = void* [5];
}  // namespace Console::Platform

#define CONSOLE_SET_JUMP(Buffer) __builtin_setjmp(Buffer)
#define CONSOLE_LONG_JUMP(Buffer) __builtin_longjmp(Buffer, 1)
