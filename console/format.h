#pragma once
// How numbers print: a sign place (blank or "-"), the digits, one blank.

#include <cstdint>
#include <string>
#include <string_view>

namespace console {

std::string format_integer(long value);
// The same into a buffer of the caller's, without allocating.
struct IntegerText {
  char buffer[24];
  std::string_view text;
};
void format_integer(long value, IntegerText& out);
// A double with at most 16 significant digits: plain when 16 digits suffice,
// else one digit, point, further digits, "D", sign and the exponent.
std::string format_real(double value);

}  // namespace console
