#pragma once
// The total count of combinations of a lotto format.

#include <cstdint>
#include <string>

namespace spralin {

struct CombinationCount {
  double value = 1;
  // The count lies beyond the range of a double.
  bool beyond_range = false;
};

// factorial := 1 * 2 * ... * combination_size; falling_product :=
// (game_size - combination_size + 1) * ... * game_size; the count is their
// quotient, in exactly that order. Where one of the products leaves the
// double range, the true count is computed without overflow instead.
CombinationCount combination_count(std::int16_t game_size, std::int16_t combination_size);

// The count as the count screen prints it.
std::string count_text(const CombinationCount& count);

}  // namespace spralin
