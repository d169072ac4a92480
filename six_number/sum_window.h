#pragma once
// The sums the six numbers of a candidate may add up to, from about
// 1.5 x game_size to 4.5 x game_size, both ends included. The two programs
// take the ends of the window by two rules.

#include <cmath>
#include <cstdint>

#include "console/number_entry.h"

namespace six_number {

struct SumWindow {
  // Wide enough for any game size: 32,767 x 4.5 exceeds 16 bits.
  std::int32_t low = 0;
  std::int32_t high = -1;

  // TAMBER: the products 1.5 n and 4.5 n in single precision, compared with
  // the whole sum. For every 16-bit game size both products are exact, so
  // the window is the whole numbers from ceil(1.5 n) to floor(4.5 n): a half
  // at an end is rounded inwards. Empty for negative sizes.
  static SumWindow rounded_inwards(int game_size) {
    const float low_end = 1.5f * static_cast<float>(game_size);
    const float high_end = 4.5f * static_cast<float>(game_size);
    return {static_cast<std::int32_t>(std::ceil(low_end)), static_cast<std::int32_t>(std::floor(high_end))};
  }

  // MARLEK: 1.5 n and 4.5 n each rounded to the nearest whole number, a
  // half to the even one. Both products are exact in a double, so the
  // rounding sees the true half. Empty for negative sizes (low above high).
  static SumWindow rounded_half_even(int game_size) {
    return {static_cast<std::int32_t>(console::round_half_even(game_size * 1.5)),
            static_cast<std::int32_t>(console::round_half_even(game_size * 4.5))};
  }

  bool contains(std::int32_t sum) const { return sum >= low && sum <= high; }
};

}  // namespace six_number
