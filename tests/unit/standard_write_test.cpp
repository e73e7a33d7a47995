// A write request that the stream answers with 0 bytes taken is a failed write, whatever
// errno holds from an earlier call: where the runtime goes through the C library's write (a
// sanitized build, every processor but x86-64), a stale EINTR or EAGAIN must not make it try
// again. The C library's write is stood in for here, in this test program only. POSIX.
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

#include "platform/platform.h"

namespace {

int Zero_Answers_Left = 0;
int Stale_Error = 0;
int Calls = 0;

}  // namespace

// The C library's write, for every call in this program: the armed calls take nothing and
// leave errno as an earlier failure left it; the others are the system call.
extern "C" ssize_t write(int Descriptor, const void* Data, std::size_t Length) {
  ++Calls;
  if (Zero_Answers_Left > 0) {
    --Zero_Answers_Left;
    errno = Stale_Error;
    return 0;
  }
  return ::syscall(SYS_write, Descriptor, Data, Length);
}

namespace {

TEST(Standard_Write, A_Write_That_Takes_Nothing_Fails_Whatever_Errno_Holds) {
  for (const int Error : {0, EINTR, EAGAIN, EPIPE}) {
    SCOPED_TRACE(testing::Message() << "errno " << Error << " from before");
    Calls = 0;
    Zero_Answers_Left = 1;
    Stale_Error = Error;
    const bool Written = Console::Platform::Write(Console::Platform::Standard_Stream::Error, "", 1);
    Zero_Answers_Left = 0;
    if (Calls == 0) GTEST_SKIP() << "this build makes the write system call itself";
    EXPECT_FALSE(Written);
    EXPECT_EQ(Calls, 1) << "the write was tried again";
  }
}

}  // namespace
