#pragma once
// A candidate, and the window its six numbers must add up to. (One draw
// of a number is the random source's, console::RandomSource::next_number.)

#include <array>
#include <cmath>
#include <cstdint>

namespace tamber {

// Six numbers in the order in which they were drawn.
using Candidate = std::array<std::int16_t, 6>;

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
