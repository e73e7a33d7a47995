// The evaluation of number literals. One digit loop serves the decimal numeral, the based
// digits and the exponent; overflow is checked before it happens.
#include "number_scan.h"

#include <console/failure.h>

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

constexpr std::uint64_t Unsigned_32_Last = 0xFFFF'FFFF;
constexpr std::uint64_t Integer_Last = 0x7FFF'FFFF;

// More multiplications than this overflow any value but 0, whatever the base.
constexpr std::uint64_t Exponent_Cap = 64;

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

  // Reads the digits below `Digit_Limit` that start here (at least one) as a number in
  // `Base`, passing over each underscore that a digit follows. A value above `Limit` is an
  // overflow, unless `Saturate` keeps `Limit` instead.
  std::uint64_t Numeral(std::uint64_t Base, int Digit_Limit, std::uint64_t Limit, bool Saturate) {
    if (Digit_At(Position_) >= Digit_Limit) Raise_Here(CONSTRAINT_ERROR);
    std::uint64_t Value = 0;
    for (int Digit; (Digit = Digit_At(Position_)) < Digit_Limit;) {
      if (static_cast<std::uint64_t>(Digit) >= Base) Raise_Here(CONSTRAINT_ERROR);
      ++Position_;
      if (Value > (Limit - static_cast<std::uint64_t>(Digit)) / Base) {
        if (!Saturate) Raise_Here(CONSTRAINT_ERROR);
        Value = Limit;
      } else {
        Value = Value * Base + static_cast<std::uint64_t>(Digit);
      }
      if (Current() == '_') {
        if (Digit_At(Position_ + 1) >= Digit_Limit) Raise_Here(CONSTRAINT_ERROR);
        ++Position_;
      }
    }
    return Value;
  }

 private:
  std::string_view Text_;
  std::size_t Position_ = 0;
};

// Scans the literal without sign that starts at the scanner's position: the decimal
// numeral, the based part and the exponent. Stops where the literal stops.
std::uint64_t Scan_Magnitude(Scanner& Scan) {
  std::uint64_t Value = Scan.Numeral(10, 10, Unsigned_32_Last, false);
  std::uint64_t Base = 10;

  const char Mark = Scan.Current();
  if ((Mark == '#' || Mark == ':') && !Scan.Is_Last()) {
    if (Value < Number_Base_First || Value > Number_Base_Last) Raise_Here(CONSTRAINT_ERROR);
    // Without a digit after the mark there is no based form: the value is the base.
    if (Scan.Digit_At(Scan.Position() + 1) >= 16) return Value;
    Base = Value;
    Scan.Move_To(Scan.Position() + 1);
    Value = Scan.Numeral(Base, 16, Unsigned_32_Last, false);
    if (Scan.Current() != Mark) Raise_Here(CONSTRAINT_ERROR);
    Scan.Move_To(Scan.Position() + 1);
  }

  const char Letter = Scan.Current();
  if ((Letter == 'E' || Letter == 'e') && !Scan.Is_Last()) {
    std::size_t First_Digit = Scan.Position() + 1;
    if (Scan.At(First_Digit) == '+') ++First_Digit;
    // Without a digit there is no exponent: evaluation stops at the letter.
    if (Scan.Digit_At(First_Digit) >= 10) return Value;
    Scan.Move_To(First_Digit);
    const std::uint64_t Exponent = Scan.Numeral(10, 10, Exponent_Cap, true);
    for (std::uint64_t Step = 0; Value != 0 && Step < Exponent; ++Step) {
      Value *= Base;
      if (Value > Unsigned_32_Last) Raise_Here(CONSTRAINT_ERROR);
    }
  }
  return Value;
}

}  // namespace

Unsigned_32 Scan_Unsigned(std::string_view Text, std::size_t& Stop) {
  Scanner Scan(Text);
  const bool Negative = Scan.Current() == '-';
  if (Negative || Scan.Current() == '+') Scan.Move_To(1);
  if (Scan.At_End()) Raise_Here(CONSTRAINT_ERROR);

  const std::uint64_t Value = Scan_Magnitude(Scan);
  if (Negative && Value != 0) Raise_Here(CONSTRAINT_ERROR);
  Stop = Scan.Position();
  return static_cast<Unsigned_32>(Value);
}

Integer Scan_Integer(std::string_view Text, std::size_t& Stop) {
  const bool Negative = !Text.empty() && Text.front() == '-';
  const std::size_t Sign_Length = !Text.empty() && (Negative || Text.front() == '+') ? 1 : 0;
  if (Sign_Length == Text.size()) Raise_Here(CONSTRAINT_ERROR);

  std::size_t Rest_Stop = 0;
  const std::uint64_t Value = Scan_Unsigned(Text.substr(Sign_Length), Rest_Stop);
  if (Value > Integer_Last + (Negative ? 1 : 0)) Raise_Here(CONSTRAINT_ERROR);
  Stop = Sign_Length + Rest_Stop;
  return Negative ? static_cast<Integer>(-static_cast<std::int64_t>(Value))
                  : static_cast<Integer>(Value);
}

}  // namespace Console
