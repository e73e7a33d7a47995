// A seccomp filter that refuses the given system calls with EPERM. Linux only.
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>

#include <array>
#include <cerrno>
#include <cstddef>

#include "seccomp_refusal.h"

namespace Test_Support::Posix {

// The filter is built in place (no allocation). Each call is a block: load the number; if it is not
// this call, skip the block; for a first argument, load its low word and skip the block unless it
// matches; refuse. Whatever no block refuses is allowed.
bool Refuse_System_Calls(const std::vector<Refused_System_Call>& Calls) {
  if (Calls.empty()) return true;
  constexpr std::size_t Most_Calls = 8;
  if (Calls.size() > Most_Calls) return false;
  std::array<sock_filter, Most_Calls * 5 + 1> Program{};
  std::size_t Length = 0;
  const auto Add = [&](unsigned short Code, unsigned Value, unsigned char If_True = 0,
                       unsigned char If_False = 0) {
    Program[Length++] = sock_filter{Code, If_True, If_False, Value};
  };
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  constexpr unsigned Low_Word = 0;
#else
  constexpr unsigned Low_Word = 4;
#endif
  for (const Refused_System_Call& Call : Calls) {
    const bool Any_Argument = Call.First_Argument < 0;
    Add(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr));
    Add(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(Call.Number), 0, Any_Argument ? 1 : 3);
    if (!Any_Argument) {
      Add(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args) + Low_Word);
      Add(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(Call.First_Argument), 0, 1);
    }
    Add(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EPERM);
  }
  Add(BPF_RET | BPF_K, SECCOMP_RET_ALLOW);
  const sock_fprog Filter{static_cast<unsigned short>(Length), Program.data()};
  return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &Filter) == 0;
}

}  // namespace Test_Support::Posix
