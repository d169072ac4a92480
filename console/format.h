#pragma once
// How numbers print: a sign place (blank or "-"), the digits, one blank.
// And how a program's name is typed as a command.

#include <cstdint>
#include <string>
#include <string_view>

namespace console {

std::string format_integer(std::int64_t value);
// The same on the stack, without allocating. The text is kept as offsets
// into the object's own buffer, so a copy shows its own copy of the text.
class IntegerText {
 public:
  explicit IntegerText(std::int64_t value);
  std::string_view text() const { return {buffer_ + start_, length_}; }

 private:
  char buffer_[24];
  std::uint8_t start_ = 0;
  std::uint8_t length_ = 0;
};
// A double with at most 16 significant digits: plain when 16 digits suffice,
// else one digit, point, further digits, "D", sign and the exponent.
std::string format_real(double value);

// The command of a program as typed: its name in lower case ("tamber").
std::string command_name_of(std::string_view program_name);

}  // namespace console
