#pragma once
// The meaning of a line typed at a number prompt.

#include <cstdint>
#include <string_view>

namespace console {

enum class EntryVerdict {
  ok,
  redo,      // no number, characters after it, or more than one value
  overflow,  // a number outside the range of the asked type
};

struct IntegerEntry {
  EntryVerdict verdict = EntryVerdict::ok;
  std::int16_t value = 0;
};
struct SingleEntry {
  EntryVerdict verdict = EntryVerdict::ok;
  float value = 0;
};

// An empty (or blank) line is 0. A real typed for an integer is rounded to
// the nearest integer, a half to the even neighbour.
IntegerEntry parse_integer_entry(std::string_view line);
SingleEntry parse_single_entry(std::string_view line);

// Round half to even, as every real assigned to an integer is rounded.
double round_half_even(double value);

}  // namespace console
