#pragma once
// One lotto number from the random source.

#include <cmath>
#include <cstdint>

#include "console/random.h"

namespace marlek {

// The whole part of u * game_size, plus 1, with u the next single-precision
// fraction and the product rounded to single precision as well. For a game
// size of 1 to 32,767 the result lies in 1 to game_size.
inline int draw_number(console::RandomSource& random, std::int16_t game_size) {
  const float product = random.next() * static_cast<float>(game_size);
  return static_cast<int>(std::floor(product)) + 1;
}

}  // namespace marlek
