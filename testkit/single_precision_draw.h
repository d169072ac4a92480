#pragma once
// The states of the random source where a draw worked out in single
// precision would give another number than the exact draw.

#include <cmath>
#include <cstdint>

namespace testkit {

// Whether the whole part of state / 2^24 x game_size differs when the
// product is rounded to single precision (the exact one in integers).
inline bool single_precision_draw_differs(std::uint32_t state, int game_size) {
  constexpr std::int64_t scale = std::int64_t{1} << 24;
  const std::int64_t scaled = std::int64_t{state} * game_size;
  const std::int64_t exact = scaled >= 0 ? scaled / scale : -((-scaled + scale - 1) / scale);
  const float single = static_cast<float>(state) / 16777216.0f * static_cast<float>(game_size);
  return static_cast<std::int64_t>(std::floor(single)) != exact;
}

}  // namespace testkit
