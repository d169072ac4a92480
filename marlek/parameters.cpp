#include "marlek/parameters.h"

#include <algorithm>

#include "console/number_entry.h"

namespace marlek {

SumWindow sum_window(std::int16_t game_size) {
  // Both products are exact in a double, so the rounding sees the true half.
  return {static_cast<std::int32_t>(console::round_half_even(game_size * 1.5)),
          static_cast<std::int32_t>(console::round_half_even(game_size * 4.5))};
}

Blocks blocks_of(const Parameters& p) {
  const int loaded = p.drawings_used;
  const auto cut = [loaded](int first, int last) {
    return RowRange{std::max(first, 0), std::min(last, loaded)};
  };
  return {cut(1, p.number_block), cut(1, p.pair_block), cut(p.pair_block, p.triple_block),
          cut(p.triple_block + 1, p.quad_block), cut(p.quad_block + 1, loaded)};
}

}  // namespace marlek
