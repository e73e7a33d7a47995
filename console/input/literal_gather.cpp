// Skipping to a literal and gathering its characters.
#include "literal_gather.h"

#include <console/failure.h>

#include <cstring>
#include <string_view>

namespace Console {
namespace {

// The character classes as function objects, so that the gathering loops inline them.
struct Is_Decimal_Digit {
  constexpr bool operator()(int Character) const { return Character >= '0' && Character <= '9'; }
};

struct Is_Extended_Digit {
  constexpr bool operator()(int Character) const {
    return Is_Decimal_Digit{}(Character) || (Character >= 'a' && Character <= 'f') ||
           (Character >= 'A' && Character <= 'F');
  }
};

class Gatherer {
 public:
  Gatherer(Input_Stream& Input, Literal_Buffer& Buffer) : Input_(Input), Buffer_(Buffer) {}

  // Looks at the next character and takes it when `Fits` accepts it.
  template <typename Predicate>
  bool Take_If(Predicate Fits) {
    const int Character = Read();
    if (Character >= 0 && Fits(Character)) {
      Append(Character);
      return true;
    }
    Put_Back(Character);
    return false;
  }

  // Takes a run of digits in which an underscore may stand only directly after a digit.
  template <typename Predicate>
  bool Take_Digit_Run(Predicate Is_Digit) {
    bool Took_Any = false;
    bool After_Digit = false;
    while (Take_If(
        [&](int Character) { return Is_Digit(Character) || (Character == '_' && After_Digit); })) {
      After_Digit = Buffer_.Text[Buffer_.Length - 1] != '_';
      Took_Any = true;
    }
    return Took_Any;
  }

  // Looks at the next character and takes it when it is one of two; returns it or 0.
  char Take_Either(char First, char Second) {
    const bool Taken =
        Take_If([=](int Character) { return Character == First || Character == Second; });
    return Taken ? Buffer_.Text[Buffer_.Length - 1] : '\0';
  }

 private:
  int Read() {
    const int Character = Input_.Next();
    if (Character == Input_Stream::Read_Error) Raise_Here(DEVICE_ERROR);
    return Character;
  }

  void Append(int Character) {
    if (Buffer_.Length == Field_Last) Raise_Here(DATA_ERROR);
    Buffer_.Text[Buffer_.Length++] = static_cast<char>(Character);
  }

  void Put_Back(int Character) {
    if (Character != Input_Stream::End_Of_Input) Input_.Put_Back();
  }

  Input_Stream& Input_;
  Literal_Buffer& Buffer_;
};

bool Is_Skipped(char Character, bool Page_Marks) {
  return Character == '\n' || Character == ' ' || Character == '\t' ||
         (Character == '\f' && Page_Marks);
}

// Whether a literal whose decimal digits end here may go on: a digit, an underscore, a based
// part's mark, an exponent's letter.
bool May_Continue_Digits(char Character) {
  return Is_Decimal_Digit{}(Character) || Character == '_' || Character == '#' ||
         Character == ':' || Character == 'E' || Character == 'e';
}

// Character by character, for what the buffer does not settle.
[[gnu::noinline]] void Skip_Through_Stream(Input_Stream& Input, bool Page_Marks) {
  for (;;) {
    const int Character = Input.Next();
    if (Character == Input_Stream::Read_Error) Raise_Here(DEVICE_ERROR);
    if (Character == Input_Stream::End_Of_Input) Raise_Here(END_ERROR);
    if (!Is_Skipped(static_cast<char>(Character), Page_Marks)) {
      Input.Put_Back();
      return;
    }
  }
}

// Character by character: a sign, the decimal numeral, the based part, the exponent.
[[gnu::noinline]] void Gather_Through_Stream(Input_Stream& Input, Literal_Buffer& Buffer) {
  Gatherer Gather(Input, Buffer);
  Gather.Take_Either('+', '-');
  if (!Gather.Take_Digit_Run(Is_Decimal_Digit{})) return;

  if (const char Opening_Mark = Gather.Take_Either('#', ':')) {
    Gather.Take_Digit_Run(Is_Extended_Digit{});
    Gather.Take_Either(Opening_Mark, Opening_Mark);
  }

  if (Gather.Take_Either('E', 'e')) {
    Gather.Take_Either('+', '-');
    Gather.Take_Digit_Run(Is_Decimal_Digit{});
  }
}

}  // namespace

void Load_Skip(Input_Stream& Input, bool Page_Marks) {
  // What the buffer holds is looked at in place; a refill, an end or an error takes the
  // character-by-character road.
  const std::string_view Ahead = Input.Buffered();
  for (std::size_t Skipped = 0; Skipped < Ahead.size(); ++Skipped) {
    if (!Is_Skipped(Ahead[Skipped], Page_Marks)) {
      Input.Take_Buffered(Skipped);
      return;
    }
  }
  Skip_Through_Stream(Input, Page_Marks);
}

void Load_Literal(Input_Stream& Input, Literal_Buffer& Buffer) {
  // Most literals are decimal digits alone, and the buffer holds them and the character that
  // ends them: those are taken in place.
  const std::string_view Ahead = Input.Buffered();
  std::size_t Digits = 0;
  while (Digits < Ahead.size() && Digits < Field_Last && Is_Decimal_Digit{}(Ahead[Digits])) {
    ++Digits;
  }
  if (Digits != 0 && Digits < Ahead.size() && !May_Continue_Digits(Ahead[Digits])) {
    std::memcpy(Buffer.Text, Ahead.data(), Digits);
    Buffer.Length = Digits;
    Input.Take_Buffered(Digits);
    return;
  }

  Gather_Through_Stream(Input, Buffer);
}

}  // namespace Console
