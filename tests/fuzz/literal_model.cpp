// The model of one read. Deliberately plain: one character at a time, no tables.
#include "literal_model.h"

#include <algorithm>

namespace Literal_Model {
namespace {

// Models one read in three stages: Read skips blanks, Gather_Literal collects the longest text
// that could be a literal, and Evaluate works out its value. Gathering looks one character ahead
// and takes a character once it fits, so the first one that doesn't fit stays in the input.
// Exceptions end a stage early and Read turns them into outcomes. The position comes from the
// gathering even when evaluation fails, so refused text is still consumed.
constexpr unsigned __int128 Largest_Unsigned = 4294967295u;

bool Is_Digit(char C) {
  return C >= '0' && C <= '9';
}
bool Is_Extended(char C) {
  return Is_Digit(C) || (C >= 'a' && C <= 'f') || (C >= 'A' && C <= 'F');
}
// Needs a character that Is_Extended accepts; anything else gives a meaningless number.
int Value_Of(char C) {
  if (Is_Digit(C)) return C - '0';
  if (C >= 'a' && C <= 'f') return C - 'a' + 10;
  return C - 'A' + 10;
}

// What a look at `Position` sees: a character, end of input (-1) or a read error (-2).
int Look(const Model_Input& Input, std::size_t Position) {
  // Tested before the end of the text, so an error placed exactly at the end is a read error and
  // not the end of input.
  if (Position >= Input.Fail_At) return -2;
  if (Position >= Input.Text.size()) return -1;
  // The cast keeps byte 0xFF at 255; as a signed char it would look like the end of input.
  return static_cast<unsigned char>(Input.Text[Position]);
}

// Failed comes from evaluation, the other two from gathering, so Read catches them around
// different calls.
struct Failed {};
struct Buffer_Full {};
struct Device {};

class Gathering {
 public:
  Gathering(const Model_Input& Input, std::size_t Position) : Input_(Input), Position_(Position) {}

  int Peek() {
    const int C = Look(Input_, Position_);
    if (C == -2) throw Device{};
    return C;
  }
  // Call only after Peek has returned a character. The position moves before the size check, so a
  // 256th character is consumed though it is not stored.
  void Take() {
    ++Position_;
    if (Text.size() == 255) throw Buffer_Full{};
    Text.push_back(Input_.Text[Position_ - 1]);
  }
  std::size_t Position() const { return Position_; }
  std::string Text;

 private:
  const Model_Input& Input_;
  std::size_t Position_;
};

// Digits of `Accept`, with single underscores after one of them.
template <typename Accept>
void Take_Run(Gathering& Gather, Accept Is_Digit_Here) {
  // False at the start and after an underscore, so "1__2" stops after "1_", which Numeral then
  // refuses.
  bool After_Digit = false;
  for (;;) {
    const int C = Gather.Peek();
    if (C >= 0 && Is_Digit_Here(static_cast<char>(C))) {
      Gather.Take();
      After_Digit = true;
    } else if (C == '_' && After_Digit) {
      Gather.Take();
      After_Digit = false;
    } else {
      return;
    }
  }
}

void Gather_Literal(Gathering& Gather) {
  int C = Gather.Peek();
  if (C == '+' || C == '-') Gather.Take();
  C = Gather.Peek();
  // A lone sign stays gathered and fails in Evaluate; with no sign the text is empty and fails
  // too, consuming nothing.
  if (C < 0 || !Is_Digit(static_cast<char>(C))) return;
  Take_Run(Gather, Is_Digit);
  C = Gather.Peek();
  if (C == '#' || C == ':') {
    const int Mark = C;
    Gather.Take();
    Take_Run(Gather, Is_Extended);
    // The closing mark must equal the opening one: "16:F#" leaves the '#' in the input and fails
    // for want of a ':'.
    if (Gather.Peek() == Mark) Gather.Take();
  }
  C = Gather.Peek();
  if (C == 'E' || C == 'e') {
    Gather.Take();
    C = Gather.Peek();
    if (C == '+' || C == '-') Gather.Take();
    Take_Run(Gather, Is_Digit);
  }
}

// Reads the numeral at `I` in `Base` with `Accept` digits; throws Failed on a bad digit, a
// misplaced underscore or a value above `Limit`.
template <typename Accept>
unsigned __int128 Numeral(const std::string& T, std::size_t& I, unsigned Base, Accept Is_Digit_Here,
                          unsigned __int128 Limit) {
  if (I >= T.size() || !Is_Digit_Here(T[I])) throw Failed{};
  unsigned __int128 Value = 0;
  while (I < T.size() && Is_Digit_Here(T[I])) {
    const auto Digit = static_cast<unsigned>(Value_Of(T[I]));
    if (Digit >= Base) throw Failed{};
    Value = Value * Base + Digit;
    // Checked at each digit, so Value stays far inside 128 bits however long the numeral is.
    if (Value > Limit) throw Failed{};
    ++I;
    if (I < T.size() && T[I] == '_') {
      if (I + 1 < T.size() && Is_Digit_Here(T[I + 1])) {
        ++I;
      } else {
        throw Failed{};
      }
    }
  }
  return Value;
}

// Evaluates the gathered text: the value and where evaluation stopped, or Failed.
std::pair<std::int64_t, std::size_t> Evaluate(const std::string& T, bool Signed) {
  std::size_t I = 0;
  bool Negative = false;
  if (!T.empty() && (T[0] == '-' || T[0] == '+')) {
    Negative = T[0] == '-';
    I = 1;
  }
  if (I >= T.size()) throw Failed{};
  unsigned __int128 Value = Numeral(T, I, 10, Is_Digit, Largest_Unsigned);
  unsigned Base = 10;
  bool Stopped = false;
  // A mark that ends the text is left unevaluated, so "16#" stops at 2 of 3 characters and becomes
  // End_Check, not Failed.
  if (I < T.size() && (T[I] == '#' || T[I] == ':') && I + 1 != T.size()) {
    if (Value < 2 || Value > 16) throw Failed{};
    const char Mark = T[I];
    if (!Is_Extended(T[I + 1])) {
      Stopped = true;
    } else {
      Base = static_cast<unsigned>(Value);
      ++I;
      // In "16#FF#" the first numeral, 16, becomes the base and this one gives 255.
      Value = Numeral(T, I, Base, Is_Extended, Largest_Unsigned);
      if (I >= T.size() || T[I] != Mark) throw Failed{};
      ++I;
    }
  }
  if (!Stopped && I < T.size() && (T[I] == 'E' || T[I] == 'e') && I + 1 != T.size()) {
    std::size_t J = I + 1;
    if (T[J] == '+') ++J;
    if (J < T.size() && Is_Digit(T[J])) {
      I = J;
      // The exponent is held at 1000: any value but 0 overflows long before.
      unsigned Exponent = 0;
      while (I < T.size() && Is_Digit(T[I])) {
        Exponent = std::min(1000u, Exponent * 10 + static_cast<unsigned>(T[I] - '0'));
        ++I;
        if (I < T.size() && T[I] == '_') {
          if (I + 1 >= T.size() || !Is_Digit(T[I + 1])) throw Failed{};
          ++I;
        }
      }
      // Scales by the literal's own base: "16#F#E1" is 15 * 16 = 240. Zero skips the loop, so it
      // takes any exponent.
      for (unsigned Step = 0; Value != 0 && Step < Exponent; ++Step) {
        Value *= Base;
        if (Value > Largest_Unsigned) throw Failed{};
      }
    }
  }
  if (Signed) {
    // The negative limit is one larger, so -2147483648 passes while 2147483648 fails.
    if (Value > (Negative ? 2147483648u : 2147483647u)) throw Failed{};
    return {Negative ? -static_cast<std::int64_t>(Value) : static_cast<std::int64_t>(Value), I};
  }
  // "-0" is a valid unsigned value; "-1" is not.
  if (Negative && Value != 0) throw Failed{};
  return {static_cast<std::int64_t>(Value), I};
}

}  // namespace

Read_Result Read(const Model_Input& Input, std::size_t Position, bool Signed) {
  for (;;) {
    const int C = Look(Input, Position);
    if (C == -2) return {Outcome::Device_Error, 0, Position};
    if (C == -1) return {Outcome::End_Of_Input, 0, Position};
    // Without page marks a form feed ends the skip, gathers nothing and gives Converted without
    // moving the position.
    if (C == '\n' || C == ' ' || C == '\t' || (C == '\f' && Input.Page_Marks)) {
      ++Position;
      continue;
    }
    break;
  }
  Gathering Gather(Input, Position);
  try {
    Gather_Literal(Gather);
  } catch (const Buffer_Full&) {
    return {Outcome::Buffer, 0, Gather.Position()};
  } catch (const Device&) {
    return {Outcome::Device_Error, 0, Gather.Position()};
  }
  try {
    const auto [Value, Stop] = Evaluate(Gather.Text, Signed);
    // Text left over after a valid value, as in "1E", is told apart from text that Evaluate
    // refuses.
    if (Stop != Gather.Text.size()) return {Outcome::End_Check, 0, Gather.Position()};
    return {Outcome::Value, Value, Gather.Position()};
  } catch (const Failed&) {
    return {Outcome::Converted, 0, Gather.Position()};
  }
}

}  // namespace Literal_Model
