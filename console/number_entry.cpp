#include "console/number_entry.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace console {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A decimal number as typed: sign, the significant digits without leading
// or trailing zeros, and the power of ten they are scaled by:
// value = sign * digits * 10^scale. No digits means the value is zero.
struct Decimal {
  bool negative = false;
  std::string digits;
  long long scale = 0;
};

// The largest exponent kept exactly; anything beyond is far outside every
// range asked for and only has to stay beyond it.
constexpr long long exponent_limit = 1'000'000'000;

// Reads one number filling the whole (trimmed) text. False when the text is
// not exactly one number.
bool parse_decimal(std::string_view text, Decimal& number) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    number.negative = text[i] == '-';
    ++i;
  }
  std::string mantissa;  // all mantissa digits, leading zeros dropped
  long long fraction_digits = 0;
  bool any_digit = false;
  for (; i < text.size() && is_digit(text[i]); ++i) {
    any_digit = true;
    if (!mantissa.empty() || text[i] != '0') mantissa += text[i];
  }
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && is_digit(text[i]); ++i) {
      any_digit = true;
      if (!mantissa.empty() || text[i] != '0') {
        mantissa += text[i];
      }
      ++fraction_digits;
    }
  }
  if (!any_digit) return false;

  long long exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
    ++i;
    bool exponent_negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
      exponent_negative = text[i] == '-';
      ++i;
    }
    if (i == text.size() || !is_digit(text[i])) return false;
    for (; i < text.size() && is_digit(text[i]); ++i) {
      if (exponent < exponent_limit) exponent = exponent * 10 + (text[i] - '0');
    }
    if (exponent_negative) exponent = -exponent;
  }
  if (i != text.size()) return false;

  // Leading zeros of the fraction were dropped from the mantissa but still
  // count in fraction_digits, so the scale stays right.
  number.scale = exponent - fraction_digits;
  while (!mantissa.empty() && mantissa.back() == '0') {
    mantissa.pop_back();
    ++number.scale;
  }
  number.digits = mantissa;
  return true;
}

std::string_view trim(std::string_view line) {
  while (!line.empty() && is_blank(line.front())) line.remove_prefix(1);
  while (!line.empty() && is_blank(line.back())) line.remove_suffix(1);
  return line;
}

// The decimal exponent of the leading digit: the value lies in
// [10^order, 10^(order+1)).
long long order_of(const Decimal& number) {
  return number.scale + static_cast<long long>(number.digits.size()) - 1;
}

}  // namespace

double round_half_even(double value) {
  // nearbyint rounds in the current rounding mode, which is to nearest with
  // ties to even unless someone changed it; do it by hand to be independent.
  const double floor = std::floor(value);
  const double difference = value - floor;  // exact for every double
  if (difference < 0.5) return floor;
  if (difference > 0.5) return floor + 1;
  return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

IntegerEntry parse_integer_entry(std::string_view line) {
  const std::string_view text = trim(line);
  if (text.empty()) return {EntryVerdict::ok, 0};
  Decimal number;
  if (!parse_decimal(text, number)) return {EntryVerdict::redo, 0};
  if (number.digits.empty()) return {EntryVerdict::ok, 0};
  // Six or more digits before the point is 100000 at least: out of range
  // however it rounds. The exact decimal is rounded, not a double near it,
  // so that 2.50000000000000000001 rounds up.
  if (order_of(number) >= 5) return {EntryVerdict::overflow, 0};

  long whole = 0;            // the digits before the point
  int first_fraction = 0;    // the first digit after the point
  bool more_fraction = false;  // any non-zero digit after that one
  const long long count = static_cast<long long>(number.digits.size());
  const long long whole_count = count + number.scale;  // may be negative or exceed count
  for (long long k = 0; k < count; ++k) {
    const int digit = number.digits[static_cast<std::size_t>(k)] - '0';
    if (k < whole_count) {
      whole = whole * 10 + digit;
    } else if (k == whole_count) {
      first_fraction = digit;
    } else if (digit != 0) {
      more_fraction = true;
    }
  }
  for (long long k = count; k < whole_count; ++k) whole *= 10;  // trailing zeros of the whole part

  const bool round_up = first_fraction > 5 || (first_fraction == 5 && (more_fraction || whole % 2 == 1));
  if (round_up) ++whole;
  const long value = number.negative ? -whole : whole;
  if (value < std::numeric_limits<std::int16_t>::min() || value > std::numeric_limits<std::int16_t>::max()) {
    return {EntryVerdict::overflow, 0};
  }
  return {EntryVerdict::ok, static_cast<std::int16_t>(value)};
}

SingleEntry parse_single_entry(std::string_view line) {
  const std::string_view text = trim(line);
  if (text.empty()) return {EntryVerdict::ok, 0};
  Decimal number;
  if (!parse_decimal(text, number)) return {EntryVerdict::redo, 0};
  if (number.digits.empty()) return {EntryVerdict::ok, 0};
  // Far outside the float range either way; also keeps the text below short.
  if (order_of(number) > 100) return {EntryVerdict::overflow, 0};
  if (order_of(number) < -100) return {EntryVerdict::ok, 0};

  // from_chars rounds the decimal to the nearest float exactly and, unlike
  // strtof, ignores the locale.
  const std::string normal = number.digits + "e" + std::to_string(number.scale);
  float magnitude = 0;
  const auto result = std::from_chars(normal.data(), normal.data() + normal.size(), magnitude);
  if (result.ec == std::errc::result_out_of_range) {
    // Either beyond the largest float or below the smallest one.
    if (order_of(number) > 0) return {EntryVerdict::overflow, 0};
    return {EntryVerdict::ok, 0};
  }
  if (result.ec != std::errc{} || std::isinf(magnitude)) return {EntryVerdict::overflow, 0};
  return {EntryVerdict::ok, number.negative ? -magnitude : magnitude};
}

}  // namespace console
