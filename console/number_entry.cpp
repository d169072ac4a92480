#include "console/number_entry.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

#include "console/decimal.h"

namespace console {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view line) {
  while (!line.empty() && is_blank(line.front())) line.remove_prefix(1);
  while (!line.empty() && is_blank(line.back())) line.remove_suffix(1);
  return line;
}

// The whole text as one number: false for no number, characters after it,
// or more than one value.
bool read_whole(std::string_view text, DecimalReader& number) {
  for (const char c : text) {
    if (!number.feed(static_cast<unsigned char>(c))) return false;
  }
  return number.complete();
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
  DecimalReader number;
  if (!read_whole(text, number)) return {EntryVerdict::redo, 0};
  const RoundedInteger rounded = number.to_int16();
  if (rounded.overflow) return {EntryVerdict::overflow, 0};
  return {EntryVerdict::ok, rounded.value};
}

SingleEntry parse_single_entry(std::string_view line) {
  const std::string_view text = trim(line);
  if (text.empty()) return {EntryVerdict::ok, 0};
  std::string digits;
  DecimalReader number(&digits);
  if (!read_whole(text, number)) return {EntryVerdict::redo, 0};
  if (digits.empty()) return {EntryVerdict::ok, 0};
  // The decimal exponent of the leading digit decides the far cases, which
  // also keeps the text below short.
  const long long order = number.power() + static_cast<long long>(digits.size()) - 1;
  if (order > 100) return {EntryVerdict::overflow, 0};
  if (order < -100) return {EntryVerdict::ok, 0};

  // from_chars rounds the decimal to the nearest float exactly and, unlike
  // strtof, ignores the locale.
  const std::string normal = digits + "e" + std::to_string(number.power());
  float magnitude = 0;
  const auto result = std::from_chars(normal.data(), normal.data() + normal.size(), magnitude);
  if (result.ec == std::errc::result_out_of_range) {
    // Either beyond the largest float or below the smallest one.
    if (order > 0) return {EntryVerdict::overflow, 0};
    return {EntryVerdict::ok, 0};
  }
  if (result.ec != std::errc{} || std::isinf(magnitude)) return {EntryVerdict::overflow, 0};
  return {EntryVerdict::ok, number.negative() ? -magnitude : magnitude};
}

}  // namespace console
