/* The C baselines of the whole-process benchmark: the system calls of the programs, in their
 * order, from a C program linked as they are that does nothing else. Each run first sets up
 * as the programs do (an alternate signal stack and a handler for the fault signals, those
 * signals unblocked, standard input's kind asked, SIGPIPE and SIGXFSZ ignored) and ends by
 * giving back to a regular file what it read ahead and did not use.
 *   baseline prompt TEXT      write TEXT, read a number, end the line, exit 0
 *   baseline report TEXT MSG  write TEXT, find no number, end the line, then the report of MSG
 *                             one character per write, exit 1
 *   baseline shift            the whole dialogue of shift_probe over decimal numbers */
#include <signal.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static unsigned char input[4096];
static size_t input_count, input_position;
static int input_is_regular;
static unsigned char fault_stack[64 * 1024];

static void on_fault(int signal_number, siginfo_t* information, void* context) {
  (void)signal_number;
  (void)information;
  (void)context;
  _exit(1);
}

static void start_up(void) {
  stack_t stack = {0};
  stack.ss_sp = fault_stack;
  stack.ss_size = sizeof fault_stack;
  sigaltstack(&stack, NULL);
  struct sigaction action = {0};
  action.sa_sigaction = on_fault;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
  sigemptyset(&action.sa_mask);
  static const int faults[] = {SIGSEGV,  SIGBUS, SIGFPE, SIGILL, SIGTRAP,
#ifdef SIGSTKFLT
                               SIGSTKFLT
#endif
  };
  sigset_t unblocked;
  sigemptyset(&unblocked);
  for (size_t at = 0; at < sizeof faults / sizeof faults[0]; ++at) {
    sigaction(faults[at], &action, NULL);
    sigaddset(&unblocked, faults[at]);
  }
  sigprocmask(SIG_UNBLOCK, &unblocked, NULL);
  struct stat status;
  input_is_regular = fstat(0, &status) == 0 && S_ISREG(status.st_mode);
  struct sigaction ignore = {0};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, NULL);
  sigaction(SIGXFSZ, &ignore, NULL);
}

static void give_back_unread(void) {
  if (input_is_regular && input_position < input_count)
    (void)lseek(0, -(off_t)(input_count - input_position), SEEK_CUR);
}

static int next_char(void) {
  if (input_position == input_count) {
    ssize_t count = read(0, input, sizeof input);
    if (count <= 0) return -1;
    input_count = (size_t)count;
    input_position = 0;
  }
  return input[input_position++];
}

static int read_number(uint32_t* value) {
  int c;
  while ((c = next_char()) == ' ' || c == '\n' || c == '\t') {
  }
  if (c < '0' || c > '9') {
    if (c >= 0) --input_position;
    return 0;
  }
  uint32_t v = 0;
  for (; c >= '0' && c <= '9'; c = next_char()) v = v * 10 + (uint32_t)(c - '0');
  if (c >= 0) --input_position;
  *value = v;
  return 1;
}

static void put(const char* text) {
  (void)write(1, text, strlen(text));
}
static void new_line(int count) {
  while (count-- > 0) (void)write(1, "\n", 1);
}
static void put_image(uint32_t value) {
  char image[11];
  int at = 11;
  do {
    image[--at] = (char)('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (at > 0) image[--at] = ' ';
  (void)write(1, image, 11);
}

static void shift(void) {
  static const char* const shift_labels[] = {"Result after Shift_Left Operation:             ",
                                             "Result after Shift_Right Operation:            ",
                                             "Result after Rotate_Left Operation:            ",
                                             "Result after Rotate_Right Operation:           ",
                                             "Result after Shift_Right_Arithmetic Operation: "};
  static const char* const logical_labels[] = {
      "Result after Number and Logical_Op_Value:  ", "Result after Number or Logical_Op_Value:   ",
      "Result after Number xor Logical_Op_Value:  "};
  uint32_t number, other;
  for (;;) {
    put("Enter a Positive value (Zero to Quit): ");
    if (!read_number(&number) || number == 0) break;
    new_line(1);
    const uint32_t shifted[5] = {number << 1, number >> 1, number << 1 | number >> 31,
                                 number >> 1 | number << 31, (uint32_t)((int32_t)number >> 1)};
    for (int row = 0; row < 5; ++row) {
      put(shift_labels[row]);
      put_image(shifted[row]);
      new_line(row == 4 ? 2 : 1);
    }
    put("Enter an unsigned number for logical ops: ");
    if (!read_number(&other)) break;
    const uint32_t combined[3] = {number & other, number | other, number ^ other};
    for (int row = 0; row < 3; ++row) {
      put(logical_labels[row]);
      put_image(combined[row]);
      new_line(row == 2 ? 2 : 1);
    }
  }
  new_line(1);
  give_back_unread();
  exit(0);
}

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  start_up();
  if (strcmp(argv[1], "shift") == 0) shift();
  if (argc < 3) return 2;
  put(argv[2]);
  uint32_t number;
  const int found = read_number(&number);
  new_line(1);
  if (strcmp(argv[1], "report") == 0 && argc >= 4) {
    give_back_unread();
    static const char raised[] = "\nraised CORE.IO_EXCEPTIONS.DATA_ERROR : ";
    for (const char* c = raised; *c != 0; ++c) (void)write(2, c, 1);
    for (const char* c = argv[3]; *c != 0; ++c) (void)write(2, c, 1);
    (void)write(2, "\n", 1);
    exit(1);
  }
  give_back_unread();
  exit(found ? 0 : 1);
}
