#pragma once
// Selection sampling: one random combination of combination_size numbers out
// of 1 to game_size, in ascending order.

#include <cstdint>

#include "base/random.h"

namespace spralin {

// Draws one random number for every number 1 to game_size and takes it when
// the draw lies strictly below still_needed / still_left. `print` receives
// each number taken; `step` runs after every number.
template <typename Print, typename Step>
void draw_combination(base::RandomSource& random, std::int16_t game_size, std::int16_t combination_size, Print&& print,
                      Step&& step) {
  int still_needed = combination_size;
  int still_left = game_size;
  for (int current_number = 1; current_number <= game_size; ++current_number) {
    const double ratio = static_cast<double>(still_needed) / static_cast<double>(still_left);
    const double r = random.next();
    if (r < ratio) {
      print(current_number);
      --still_needed;
    }
    --still_left;
    step();
  }
}

}  // namespace spralin
