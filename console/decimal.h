#pragma once
// Decimal notation read one character at a time: an optional sign, digits,
// an optional point and fraction, an optional exponent (E, e, D or d, an
// optional sign, digits). The value is exact, no binary rounding on the way:
// rounded to a 16-bit integer it goes to the nearest one, a half to the even
// neighbour, and anything beyond -32768 to 32767 is an overflow.
//
// Both the number entry (a whole line must be one number) and the
// drawings-file reader (the longest leading number of a field counts) read
// through it.

#include <cstdint>
#include <string>

namespace console {

struct RoundedInteger {
  std::int16_t value = 0;
  bool overflow = false;
};

class DecimalReader {
 public:
  // With `digits`, every significant digit is also kept there (leading
  // zeros left out, trailing zeros kept), for a conversion to a real.
  explicit DecimalReader(std::string* digits = nullptr) : all_digits_(digits) {}

  // Takes the next character. False once the characters no longer form a
  // number: this one and all after it are not part of it.
  bool feed(unsigned char c);

  // True when everything fed is one whole number: digits, and an exponent
  // mark only with digits after it.
  bool complete() const;
  bool negative() const { return negative_; }
  // The value is digits * 10^power(): `digits` as kept in the string given
  // to the constructor. An exponent mark without digits counts as none.
  long long power() const;

  // Rounded to the nearest integer, a half to the even neighbour.
  RoundedInteger to_int16() const;

 private:
  enum class State : std::uint8_t {
    start,
    sign,
    integer,
    bare_point,
    fraction,
    exponent_mark,
    exponent_sign,
    exponent,
    done
  };
  // Six significant digits decide a value below 10^5 and its rounding (five
  // whole digits and the first one dropped; later ones only count as
  // non-zero or not). The counters saturate far beyond any value that could
  // still fit 16 bits or a real.
  static constexpr int kept = 6;
  static constexpr std::int64_t limit = std::int64_t{1} << 40;

  static bool exponent_letter(unsigned char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }
  void integer_digit(unsigned digit);
  void fraction_digit(unsigned digit);
  void significant(unsigned digit);
  std::int64_t exponent() const;

  std::string* all_digits_;
  State state_ = State::start;
  bool negative_ = false;
  bool exponent_negative_ = false;
  bool sticky_ = false;  // a non-zero digit after the kept ones
  int count_ = 0;
  std::uint8_t digits_[kept] = {};
  std::int64_t significant_count_ = 0;  // all significant digits, saturating
  // The value is 0.d1d2d3... times 10 to the power of point_ + exponent.
  std::int64_t point_ = 0;
  std::int64_t exponent_ = 0;
};

}  // namespace console
