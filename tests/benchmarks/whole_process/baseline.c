/* The C baselines of the whole-process benchmark: the same write requests as the programs,
 * from a statically linked C program that does nothing else.
 *   baseline prompt TEXT      write TEXT, read standard input once, end the line, exit 0
 *   baseline report TEXT MSG  the same, then the report of MSG one character per write, exit 1
 *   baseline shift            the whole dialogue of shift_probe over decimal numbers */
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static unsigned char input[4096];
static size_t input_count, input_position;

static int next_char(void) {
  if (input_position == input_count) {
    ssize_t count = read(0, input, sizeof input);
    if (count <= 0) return -1;
    input_count = (size_t)count;
    input_position = 0;
  }
  return input[input_position++];
}

static int read_number(uint32_t *value) {
  int c;
  while ((c = next_char()) == ' ' || c == '\n' || c == '\t') {
  }
  if (c < '0' || c > '9') return 0;
  uint32_t v = 0;
  for (; c >= '0' && c <= '9'; c = next_char()) v = v * 10 + (uint32_t)(c - '0');
  if (c >= 0) --input_position;
  *value = v;
  return 1;
}

static void put(const char *text) { (void)write(1, text, strlen(text)); }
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
  static const char *const shift_labels[] = {
      "Result after Shift_Left Operation:             ",
      "Result after Shift_Right Operation:            ",
      "Result after Rotate_Left Operation:            ",
      "Result after Rotate_Right Operation:           ",
      "Result after Shift_Right_Arithmetic Operation: "};
  static const char *const logical_labels[] = {"Result after Number and Logical_Op_Value:  ",
                                               "Result after Number or Logical_Op_Value:   ",
                                               "Result after Number xor Logical_Op_Value:  "};
  uint32_t number, other;
  for (;;) {
    put("Enter a Positive value (Zero to Quit): ");
    if (!read_number(&number) || number == 0) break;
    new_line(1);
    const uint32_t shifted[5] = {number << 1, number >> 1, number << 1 | number >> 31,
                                 number >> 1 | number << 31,
                                 (uint32_t)((int32_t)number >> 1)};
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
  exit(0);
}

int main(int argc, char **argv) {
  if (argc >= 2 && strcmp(argv[1], "shift") == 0) shift();
  if (argc < 3) return 2;
  put(argv[2]);
  (void)read(0, input, sizeof input);
  new_line(1);
  if (strcmp(argv[1], "report") == 0 && argc >= 4) {
    static const char raised[] = "\nraised CORE.IO_EXCEPTIONS.DATA_ERROR : ";
    for (const char *c = raised; *c != 0; ++c) (void)write(2, c, 1);
    for (const char *c = argv[3]; *c != 0; ++c) (void)write(2, c, 1);
    (void)write(2, "\n", 1);
    exit(1);
  }
  exit(0);
}
