/*
 * Reads a number with a state machine and keeps it as decimal digits plus the place of the point,
 * so that rounding needs no floating point. feed() picks the state and hands digits to
 * integer_digit or fraction_digit, which move the point and pass significant ones on to
 * significant(). to_int16() and power() join point and exponent only when asked. A refused
 * character ends the reading for good, but the digits taken before it still count.
 */
#include "console/decimal.h"

#include <algorithm>

namespace console {

bool DecimalReader::feed(unsigned char c) {
  // Characters below '0' wrap to huge unsigned values, so one comparison finds the digits.
  const unsigned digit = static_cast<unsigned>(c) - '0';
  const bool is_digit = digit < 10;
  switch (state_) {
    case State::start:
      if (c == '+' || c == '-') {
        negative_ = c == '-';
        state_ = State::sign;
        return true;
      }
      [[fallthrough]];
    case State::sign:
      if (is_digit) {
        integer_digit(digit);
        state_ = State::integer;
        return true;
      }
      if (c == '.') {
        // Kept apart from `fraction` because a point without digits is no number: "." is not
        // complete and takes no exponent, while "5." is and does.
        state_ = State::bare_point;
        return true;
      }
      break;
    case State::integer:
      if (is_digit) {
        integer_digit(digit);
        return true;
      }
      if (c == '.') {
        state_ = State::fraction;
        return true;
      }
      if (exponent_letter(c)) {
        state_ = State::exponent_mark;
        return true;
      }
      break;
    case State::bare_point:
      if (is_digit) {
        fraction_digit(digit);
        state_ = State::fraction;
        return true;
      }
      break;
    case State::fraction:
      if (is_digit) {
        fraction_digit(digit);
        return true;
      }
      if (exponent_letter(c)) {
        state_ = State::exponent_mark;
        return true;
      }
      break;
    case State::exponent_mark:
      if (c == '+' || c == '-') {
        exponent_negative_ = c == '-';
        state_ = State::exponent_sign;
        return true;
      }
      [[fallthrough]];
    case State::exponent_sign:
    case State::exponent:
      if (is_digit) {
        exponent_ = std::min<std::int64_t>(exponent_ * 10 + digit, limit);
        state_ = State::exponent;
        return true;
      }
      break;
    case State::done: break;
  }
  state_ = State::done;
  return false;
}

bool DecimalReader::complete() const {
  return state_ == State::integer || state_ == State::fraction || state_ == State::exponent;
}

std::int64_t DecimalReader::exponent() const {
  // Without digits after the mark the exponent stays 0, its sign ignored.
  return exponent_negative_ ? -exponent_ : exponent_;
}

// "12.50" has its point at 2 and four significant digits, so the power is -2: 1250 * 10^-2.
long long DecimalReader::power() const { return point_ + exponent() - significant_count_; }

void DecimalReader::integer_digit(unsigned digit) {
  if (significant_count_ == 0 && digit == 0) return;  // a leading zero
  significant(digit);
  if (point_ < limit) ++point_;
}

void DecimalReader::fraction_digit(unsigned digit) {
  if (significant_count_ == 0 && digit == 0) {
    if (point_ > -limit) --point_;  // a zero between the point and the first digit
    return;
  }
  significant(digit);
}

void DecimalReader::significant(unsigned digit) {
  if (significant_count_ < limit) ++significant_count_;
  if (all_digits_ != nullptr) all_digits_->push_back(static_cast<char>('0' + digit));
  if (count_ < kept) {
    digits_[count_++] = static_cast<std::uint8_t>(digit);
  } else if (digit != 0) {
    sticky_ = true;
  }
}

RoundedInteger DecimalReader::to_int16() const {
  // Zero whatever its exponent: "0E9" must not reach the overflow test below.
  if (count_ == 0) return {};
  const std::int64_t point = point_ + exponent();
  if (point > 5) return {0, true};
  // At 0 the value is 0.1 or more but below 1 and still needs rounding: "0.5" gives 0, "0.51"
  // gives 1.
  if (point < 0) return {};  // below 0.1: rounds to 0
  std::int32_t magnitude = 0;
  // Places beyond the kept digits are zeros: "12E2" has its point at 4 and gives 1200.
  for (int i = 0; i < point; ++i) magnitude = magnitude * 10 + (i < count_ ? digits_[i] : 0);
  const int first_dropped = point < count_ ? digits_[point] : 0;
  bool rest = sticky_;
  for (int i = static_cast<int>(point) + 1; i < count_; ++i) rest = rest || digits_[i] != 0;
  if (first_dropped > 5 || (first_dropped == 5 && (rest || (magnitude & 1) != 0))) ++magnitude;
  // Tested after rounding, since that can cross the limit: "32767.5" goes up to 32768 and
  // overflows, while "-32768.5" goes to the even -32768 and fits.
  if (magnitude > (negative_ ? 32768 : 32767)) return {0, true};
  return {static_cast<std::int16_t>(negative_ ? -magnitude : magnitude), false};
}

}  // namespace console
