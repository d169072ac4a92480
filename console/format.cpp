#include "console/format.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace console {

namespace {

constexpr int significant_digits = 16;

// The exponent of the exponent form: sign and at least two digits.
std::string exponent_text(int exponent) {
  std::string text = exponent < 0 ? "-" : "+";
  const int magnitude = std::abs(exponent);
  if (magnitude < 10) text += '0';
  text += std::to_string(magnitude);
  return text;
}

}  // namespace

IntegerText::IntegerText(std::int64_t value) {
  // to_chars writes the "-" of a negative value; a blank takes its place
  // before other values.
  char* start = buffer_ + 1;
  char* end = std::to_chars(start, buffer_ + sizeof buffer_ - 1, value).ptr;
  if (value >= 0) *--start = ' ';
  *end++ = ' ';
  start_ = static_cast<std::uint8_t>(start - buffer_);
  length_ = static_cast<std::uint8_t>(end - start);
}

std::string format_integer(std::int64_t value) { return std::string(IntegerText(value).text()); }

std::string format_real(double value) {
  if (std::isnan(value)) return " NaN ";
  const std::string sign = std::signbit(value) ? "-" : " ";
  if (std::isinf(value)) return sign + "Inf ";
  if (value == 0) return " 0 ";  // negative zero included

  // The shortest decimal that reads back as the same double, as d.ddde±x;
  // when that needs 17 digits, the double correctly rounded to 16 instead.
  // (Rounding the exact binary value to 16 digits in every case would turn
  // 1e-20 into 9.999999999999999D-21.) to_chars rounds correctly and does
  // not depend on the locale.
  const double magnitude = std::fabs(value);
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
  std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  std::size_t e = text.find('e');
  const std::size_t shortest_digits = e - (e > 1 ? 1 : 0);  // without the point
  if (shortest_digits > static_cast<std::size_t>(significant_digits)) {
    result =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, significant_digits - 1);
    text = std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer));
    e = text.find('e');
  }

  std::string digits;  // the significant digits, first one non-zero
  for (char c : text.substr(0, e)) {
    if (c != '.') digits += c;
  }
  int exponent = 0;  // value = d.ddd... x 10^exponent
  std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int count = static_cast<int>(digits.size());

  std::string body;
  if (exponent >= 0 && exponent < significant_digits) {
    // Plain: the whole part, then the fraction if any digits are left.
    const int whole = exponent + 1;
    if (count <= whole) {
      body = digits + std::string(static_cast<std::size_t>(whole - count), '0');
    } else {
      body = digits.substr(0, static_cast<std::size_t>(whole)) + "." + digits.substr(static_cast<std::size_t>(whole));
    }
  } else if (exponent < 0 && -exponent - 1 + count <= significant_digits) {
    // A fraction whose digits after the point, leading zeros included, still
    // number 16 at most: no zero in front of the point.
    body = "." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  } else {
    body = digits.substr(0, 1);
    if (count > 1) body += "." + digits.substr(1);
    body += "D" + exponent_text(exponent);
  }
  return sign + body + " ";
}

std::string command_name_of(std::string_view program_name) {
  std::string name(program_name);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

}  // namespace console
