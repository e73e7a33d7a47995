/* Runs a command once with standard input from a file and its output thrown away, and
 * prints its wall time and CPU time (user and system) in nanoseconds, its peak resident
 * memory in KiB and its exit status.
 *   launcher time|peak INPUT_FILE PROGRAM [ARGUMENT...]
 * "time" takes the peak from wait4's rusage, which is cheap but coarse: the kernel keeps a
 * process's page counts per processor and adds them up in batches of at least 32 pages, so
 * that figure moves in steps of 128 KiB. "peak" traces the child and reads the exact VmHWM
 * from /proc/PID/status when it stops at its exit; the stops slow it, so use its times for
 * nothing. The kernel counts a child's memory before exec in its peak, so the launcher must
 * be tiny: it is built without the C library (-nostdlib -static), on raw x86-64 Linux system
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
enum {
  SYS_read = 0,
  SYS_write = 1,
  SYS_open = 2,
  SYS_close = 3,
  SYS_dup2 = 33,
  SYS_fork = 57,
  SYS_execve = 59,
  SYS_exit = 60,
  SYS_wait4 = 61,
  SYS_ptrace = 101,
  SYS_clock_gettime = 228
};
enum {
  PTRACE_TRACEME = 0,
  PTRACE_CONT = 7,
  PTRACE_SETOPTIONS = 0x4200,
  PTRACE_O_TRACEEXIT = 0x40,
  PTRACE_O_EXITKILL = 0x100000,
  PTRACE_EVENT_EXIT = 6,
  SIGTRAP = 5
};

struct timespec_k {
  long seconds, nanoseconds;
};
struct timeval_k {
  long seconds, microseconds;
};
struct rusage_k {
  struct timeval_k user, system;
  long max_rss, rest[13];
};

static char line[128];
static size_t line_length;

/* Writes `value` in decimal at `out`; returns the number of characters. */
static int decimal(char* out, unsigned long long value) {
  char digits[24];
  int count = 0;
  do {
    digits[count++] = (char)('0' + value % 10);
    value /= 10;
  } while (value != 0);
  int length = 0;
  while (count > 0) out[length++] = digits[--count];
  return length;
}

static void put_number(long long value) {
  if (value < 0) line[line_length++] = '-';
  line_length += (size_t)decimal(
      line + line_length, value < 0 ? (unsigned long long)-value : (unsigned long long)value);
  line[line_length++] = ' ';
}

static int same_text(const char* left, const char* right) {
  while (*left != 0 && *left == *right) {
    ++left;
    ++right;
  }
  return *left == *right;
}

/* VmHWM of a stopped child, in KiB; -1 if it cannot be read. */
static long peak_of(word child) {
  char path[40] = "/proc/";
  int length = 6 + decimal(path + 6, (unsigned long long)child);
  const char* tail = "/status";
  while (*tail != 0) path[length++] = *tail++;
  path[length] = 0;
  static char status[8192];
  const word file = call6(SYS_open, (word)path, READ_ONLY, 0, 0, 0);
  if (file < 0) return -1;
  word size = 0;
  for (word got;
       size < (word)sizeof status - 1 && (got = call6(SYS_read, file, (word)(status + size),
                                                      (word)sizeof status - 1 - size, 0, 0)) > 0;)
    size += got;
  call6(SYS_close, file, 0, 0, 0, 0);
  status[size < 0 ? 0 : size] = 0;
  for (const char* at = status; *at != 0; ++at) {
    if ((at == status || at[-1] == '\n') && at[0] == 'V' && at[1] == 'm' && at[2] == 'H' &&
        at[3] == 'W' && at[4] == 'M' && at[5] == ':') {
      long kib = 0;
      for (at += 6; *at == ' ' || *at == '\t'; ++at) {
      }
      for (; *at >= '0' && *at <= '9'; ++at) kib = kib * 10 + (*at - '0');
      return kib;
    }
  }
  return -1;
}

static long long nanoseconds(void) {
  struct timespec_k now;
  call6(SYS_clock_gettime, CLOCK_MONOTONIC, (word)&now, 0, 0, 0);
  return now.seconds * 1000000000LL + now.nanoseconds;
}

static void run(int argc, char** argv, char** environment) {
  if (argc < 4) call6(SYS_exit, 2, 0, 0, 0, 0);
  const int traced = same_text(argv[1], "peak");
  if (!traced && !same_text(argv[1], "time")) call6(SYS_exit, 2, 0, 0, 0, 0);
  ++argv;
  const long long start = nanoseconds();
  const word child = call6(SYS_fork, 0, 0, 0, 0, 0);
  if (child == 0) {
    if (traced) call6(SYS_ptrace, PTRACE_TRACEME, 0, 0, 0, 0);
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
  long peak = -1;
  call6(SYS_wait4, child, (word)&status, 0, (word)&usage, 0);
  /* Traced, the child stops after its exec, at signals and at its exit; the exit stop is
   * the last moment its memory can be read. */
  for (int stops = 0; (status & 0xff) == 0x7f; ++stops) {
    const int signal = (status >> 8) & 0xff;
    word deliver = signal;
    if (stops == 0 && signal == SIGTRAP) {
      call6(SYS_ptrace, PTRACE_SETOPTIONS, child, 0, PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL, 0);
      deliver = 0;
    } else if (status >> 16 == PTRACE_EVENT_EXIT) {
      peak = peak_of(child);
      deliver = 0;
    }
    call6(SYS_ptrace, PTRACE_CONT, child, 0, deliver, 0);
    call6(SYS_wait4, child, (word)&status, 0, (word)&usage, 0);
  }
  const long long end = nanoseconds();
  put_number(end - start);
  put_number((usage.user.seconds + usage.system.seconds) * 1000000000LL +
             (usage.user.microseconds + usage.system.microseconds) * 1000LL);
  put_number(traced ? peak : usage.max_rss);
  put_number((status & 0x7f) == 0 ? (status >> 8) & 0xff : -1);
  line[line_length - 1] = '\n';
  call6(SYS_write, 1, (word)line, (word)line_length, 0, 0);
  call6(SYS_exit, 0, 0, 0, 0, 0);
}

/* The entry point: the stack holds argc, then argv, then the environment. */
__attribute__((used)) static void start_c(long* stack) {
  const int argc = (int)stack[0];
  char** argv = (char**)(stack + 1);
  run(argc, argv, argv + argc + 1);
}

__asm__(".globl _start\n_start:\n  mov %rsp, %rdi\n  and $-16, %rsp\n  call start_c\n  hlt\n");
