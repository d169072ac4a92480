/*
 * Turns the block answers into row ranges clipped to the loaded drawings.
 */
#include "marlek/parameters.h"

#include <algorithm>

namespace marlek {

six_number::EliminationBlocks elimination_blocks(const Parameters& p, int loaded) {
  const auto cut = [loaded](int first, int last) {
    // An empty block has first above last: quad_block 50 with 40 loaded gives 51 to 40.
    return six_number::RowRange{std::max(first, 0), std::min(last, loaded)};
  };
  return {cut(1, p.number_block), cut(1, p.pair_block), cut(p.pair_block, p.triple_block),
          cut(p.triple_block + 1, p.quad_block), cut(p.quad_block + 1, loaded)};
}

}  // namespace marlek
