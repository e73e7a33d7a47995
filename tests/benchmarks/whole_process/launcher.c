/* Runs a command once with standard input from a file and its output thrown away, and
 * prints its wall time and CPU time (user and system) in nanoseconds, its peak resident
 * memory in KiB and its exit status.
 *   launcher INPUT_FILE PROGRAM [ARGUMENT...]
 * The kernel counts a child's memory before exec in its peak, so the launcher must be
 * tiny: it is built without the C library (-nostdlib -static), on raw x86-64 Linux system
 * calls, and touches a handful of pages. */
#include <stddef.h>

typedef long word;

static word call6(word number, word a, word b, word c, word d, word e) {
  word result;
  register word r10 __asm__("r10") = d;
  register word r8 __asm__("r8") = e;
  __asm__ volatile("syscall"
                   : "=a"(result)
                   : "a"(number), "D"(a), "S"(b), "d"(c), "r"(r10), "r"(r8)
                   : "rcx", "r11", "memory");
  return result;
}

enum { READ_ONLY = 0, WRITE_ONLY = 1, CLOCK_MONOTONIC = 1 };
enum { SYS_write = 1, SYS_open = 2, SYS_close = 3, SYS_dup2 = 33, SYS_fork = 57, SYS_execve = 59,
       SYS_exit = 60, SYS_wait4 = 61, SYS_clock_gettime = 228 };

struct timespec_k { long seconds, nanoseconds; };
struct timeval_k { long seconds, microseconds; };
struct rusage_k { struct timeval_k user, system; long max_rss, rest[13]; };

static char line[128];
static size_t line_length;

static void put_number(long long value) {
  char digits[24];
  int count = 0;
  int negative = value < 0;
  unsigned long long rest = negative ? (unsigned long long)-value : (unsigned long long)value;
  do {
    digits[count++] = (char)('0' + rest % 10);
    rest /= 10;
  } while (rest != 0);
  if (negative) line[line_length++] = '-';
  while (count > 0) line[line_length++] = digits[--count];
  line[line_length++] = ' ';
}

static long long nanoseconds(void) {
  struct timespec_k now;
  call6(SYS_clock_gettime, CLOCK_MONOTONIC, (word)&now, 0, 0, 0);
  return now.seconds * 1000000000LL + now.nanoseconds;
}

static void run(int argc, char **argv, char **environment) {
  if (argc < 3) call6(SYS_exit, 2, 0, 0, 0, 0);
  const long long start = nanoseconds();
  const word child = call6(SYS_fork, 0, 0, 0, 0, 0);
  if (child == 0) {
    const word input = call6(SYS_open, (word)argv[1], READ_ONLY, 0, 0, 0);
    const word sink = call6(SYS_open, (word) "/dev/null", WRITE_ONLY, 0, 0, 0);
    call6(SYS_dup2, input, 0, 0, 0, 0);
    call6(SYS_dup2, sink, 1, 0, 0, 0);
    call6(SYS_dup2, sink, 2, 0, 0, 0);
    call6(SYS_close, input, 0, 0, 0, 0);
    call6(SYS_close, sink, 0, 0, 0, 0);
    call6(SYS_execve, (word)argv[2], (word)(argv + 2), (word)environment, 0, 0);
    call6(SYS_exit, 127, 0, 0, 0, 0);
  }
  int status = 0;
  struct rusage_k usage;
  call6(SYS_wait4, child, (word)&status, 0, (word)&usage, 0);
  const long long end = nanoseconds();
  put_number(end - start);
  put_number((usage.user.seconds + usage.system.seconds) * 1000000000LL +
             (usage.user.microseconds + usage.system.microseconds) * 1000LL);
  put_number(usage.max_rss);
  put_number((status & 0x7f) == 0 ? (status >> 8) & 0xff : -1);
  line[line_length - 1] = '\n';
  call6(SYS_write, 1, (word)line, (word)line_length, 0, 0);
  call6(SYS_exit, 0, 0, 0, 0, 0);
}

/* The entry point: the stack holds argc, then argv, then the environment. */
__attribute__((used)) static void start_c(long *stack) {
  const int argc = (int)stack[0];
  char **argv = (char **)(stack + 1);
  run(argc, argv, argv + argc + 1);
}

__asm__(".globl _start\n_start:\n  mov %rsp, %rdi\n  and $-16, %rsp\n  call start_c\n  hlt\n");
