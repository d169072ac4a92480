#pragma once
// The two pieces of arithmetic every candidate goes through: one draw of a
// number from 1 to game_size, and the window its six numbers must add up to.

#include <array>
#include <cmath>
#include <cstdint>

namespace tamber {

// Six numbers in the order in which they were drawn.
using Candidate = std::array<std::int16_t, 6>;

// The whole part of r x game_size, plus 1. The product is taken in single
// precision, as the old BASIC arithmetic does, and floored (game sizes below
// 1 give numbers of 1 and below).
inline int draw_number(float r, int game_size) {
  const float product = r * static_cast<float>(game_size);
  // Truncation is the floor for the usual case of a product of 0 or more.
  return (product >= 0.0f ? static_cast<int>(product) : static_cast<int>(std::floor(product))) + 1;
}

// The sums from 1.5 x game_size to 4.5 x game_size, both ends included. The
// products are single-precision reals compared with the exact whole sum;
// for every 16-bit game size both products are exact, so the window is the
// whole numbers from ceil(1.5 n) to floor(4.5 n). Empty for negative sizes.
struct SumWindow {
  long low = 0;
  long high = -1;

  static SumWindow for_game(int game_size) {
    const float low_end = 1.5f * static_cast<float>(game_size);
    const float high_end = 4.5f * static_cast<float>(game_size);
    return {static_cast<long>(std::ceil(low_end)), static_cast<long>(std::floor(high_end))};
  }
  bool contains(long sum) const { return sum >= low && sum <= high; }
};

}  // namespace tamber
