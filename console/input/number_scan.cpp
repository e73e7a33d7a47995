// The evaluation of number literals. One digit loop serves the decimal numeral, the based
// digits and the exponent; overflow is checked before it happens.
#include "number_scan.h"

#include <array>
#include <cstdint>

namespace Console {
namespace {

constexpr int Not_A_Digit = 99;

constexpr std::array<std::uint8_t, 256> Make_Digit_Values() {
  std::array<std::uint8_t, 256> Values{};
  for (auto& Value : Values) Value = Not_A_Digit;
  for (std::uint8_t Digit = 0; Digit < 10; ++Digit) Values['0' + Digit] = Digit;
  for (std::uint8_t Letter = 0; Letter < 6; ++Letter) {
    Values['a' + Letter] = static_cast<std::uint8_t>(10 + Letter);
    Values['A' + Letter] = static_cast<std::uint8_t>(10 + Letter);
  }
  return Values;
}
constexpr std::array<std::uint8_t, 256> Digit_Values = Make_Digit_Values();
static_assert(Digit_Values['F'] == 15 && Digit_Values['9'] == 9 &&
              Digit_Values['g'] == Not_A_Digit);

constexpr std::uint64_t Integer_Last = 0x7FFF'FFFF;

// More multiplications than this overflow any value but 0, whatever the base.
constexpr std::uint64_t Exponent_Cap = 64;

// Which characters a numeral takes as digits: those whose digit value is below the limit.
constexpr int Decimal_Digits = 10;   // 0 to 9
constexpr int Extended_Digits = 16;  // 0 to 9 and A to F, in either case

enum class On_Overflow { Fail, Saturate };

// How a numeral is read: its digits, its base, the largest value, and what a larger does.
struct Numeral_Rules {
  int Digit_Limit;
  std::uint64_t Base;
  std::uint64_t Limit;
  On_Overflow Overflow;
};
constexpr Numeral_Rules Decimal_Numeral{Decimal_Digits, 10, Unsigned_32_Last, On_Overflow::Fail};
constexpr Numeral_Rules Exponent_Numeral{Decimal_Digits, 10, Exponent_Cap, On_Overflow::Saturate};
// The digits of a based part are read in any base up to 16; one of its base or above fails.
constexpr Numeral_Rules Based_Numeral(std::uint64_t Base) {
  return {Extended_Digits, Base, Unsigned_32_Last, On_Overflow::Fail};
}

class Scanner {
 public:
  explicit Scanner(std::string_view Text) : Text_(Text) {}

  std::size_t Position() const { return Position_; }
  void Move_To(std::size_t Position) { Position_ = Position; }
  bool At_End() const { return Position_ >= Text_.size(); }
  bool Is_Last() const { return Position_ + 1 == Text_.size(); }
  char At(std::size_t Index) const { return Index < Text_.size() ? Text_[Index] : '\0'; }
  char Current() const { return At(Position_); }
  int Digit_At(std::size_t Index) const {
    return Index < Text_.size() ? Digit_Values[static_cast<unsigned char>(Text_[Index])]
                                : Not_A_Digit;
  }

  // Reads the digits of `Rules` that start here (at least one) as a number in its base,
  // passing over each underscore that a digit follows. A value above its limit fails, or
  // is held at the limit. False for an evaluation failure.
  bool Numeral(const Numeral_Rules& Rules, std::uint64_t& Value) {
    if (Digit_At(Position_) >= Rules.Digit_Limit) return false;
    Value = 0;
    for (int Digit; (Digit = Digit_At(Position_)) < Rules.Digit_Limit;) {
      if (static_cast<std::uint64_t>(Digit) >= Rules.Base) return false;
      ++Position_;
      if (Value > (Rules.Limit - static_cast<std::uint64_t>(Digit)) / Rules.Base) {
        if (Rules.Overflow == On_Overflow::Fail) return false;
        Value = Rules.Limit;
      } else {
        Value = Value * Rules.Base + static_cast<std::uint64_t>(Digit);
      }
      if (Current() == '_') {
        if (Digit_At(Position_ + 1) >= Rules.Digit_Limit) return false;
        ++Position_;
      }
    }
    return true;
  }

 private:
  std::string_view Text_;
  std::size_t Position_ = 0;
};

// Scans the literal without sign that starts at the scanner's position: the decimal
// numeral, the based part and the exponent. Stops where the literal stops. False for an
// evaluation failure.
bool Scan_Magnitude(Scanner& Scan, std::uint64_t& Value) {
  if (!Scan.Numeral(Decimal_Numeral, Value)) return false;
  std::uint64_t Base = 10;

  const char Mark = Scan.Current();
  if ((Mark == '#' || Mark == ':') && !Scan.Is_Last()) {
    if (Value < Number_Base_First || Value > Number_Base_Last) return false;
    // Without a digit after the mark there is no based form: the value is the base.
    if (Scan.Digit_At(Scan.Position() + 1) >= Extended_Digits) return true;
    Base = Value;
    Scan.Move_To(Scan.Position() + 1);
    if (!Scan.Numeral(Based_Numeral(Base), Value)) return false;
    if (Scan.Current() != Mark) return false;
    Scan.Move_To(Scan.Position() + 1);
  }

  const char Letter = Scan.Current();
  if ((Letter == 'E' || Letter == 'e') && !Scan.Is_Last()) {
    std::size_t First_Digit = Scan.Position() + 1;
    if (Scan.At(First_Digit) == '+') ++First_Digit;
    // Without a digit there is no exponent: evaluation stops at the letter.
    if (Scan.Digit_At(First_Digit) >= Decimal_Digits) return true;
    Scan.Move_To(First_Digit);
    std::uint64_t Exponent = 0;
    if (!Scan.Numeral(Exponent_Numeral, Exponent)) return false;
    for (std::uint64_t Step = 0; Value != 0 && Step < Exponent; ++Step) {
      Value *= Base;
      if (Value > Unsigned_32_Last) return false;
    }
  }
  return true;
}

// The whole scan of a literal: an optional sign, then the magnitude.
[[gnu::noinline]] Scan_Result<Unsigned_32> Scan_Any_Unsigned(std::string_view Text) {
  Scanner Scan(Text);
  const bool Negative = Scan.Current() == '-';
  if (Negative || Scan.Current() == '+') Scan.Move_To(1);
  std::uint64_t Value = 0;
  if (Scan.At_End() || !Scan_Magnitude(Scan, Value) || (Negative && Value != 0)) {
    return {false, 0, 0};
  }
  return {true, static_cast<Unsigned_32>(Value), Scan.Position()};
}

}  // namespace

Scan_Result<Unsigned_32> Scan_Unsigned(std::string_view Text) {
  // Most literals are a few decimal digits alone, and nine of them cannot overflow: those
  // take one loop, the rest the whole scan.
  if (!Text.empty() && Text.size() <= 9) {
    Unsigned_32 Value = 0;
    std::size_t Position = 0;
    for (; Position < Text.size(); ++Position) {
      const auto Digit = static_cast<Unsigned_32>(static_cast<unsigned char>(Text[Position]) - '0');
      if (Digit > 9) break;
      Value = Value * 10 + Digit;
    }
    if (Position == Text.size()) return {true, Value, Position};
  }
  return Scan_Any_Unsigned(Text);
}

Scan_Result<Integer> Scan_Integer(std::string_view Text) {
  const bool Negative = !Text.empty() && Text.front() == '-';
  const std::size_t Sign_Length = !Text.empty() && (Negative || Text.front() == '+') ? 1 : 0;
  if (Sign_Length == Text.size()) return {false, 0, 0};
  // One sign at most: the rest is scanned as unsigned, which would take a sign of its own.
  if (Sign_Length == 1 && (Text[1] == '+' || Text[1] == '-')) return {false, 0, 0};

  const Scan_Result<Unsigned_32> Rest = Scan_Unsigned(Text.substr(Sign_Length));
  const std::uint64_t Value = Rest.Value;
  if (!Rest.Valid || Value > Integer_Last + (Negative ? 1 : 0)) return {false, 0, 0};
  return {true,
          Negative ? static_cast<Integer>(-static_cast<std::int64_t>(Value))
                   : static_cast<Integer>(Value),
          Sign_Length + Rest.Stop};
}

}  // namespace Console
