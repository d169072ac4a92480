/*
 * Turns the screen's answers into five inclusive ranges of drawings.
 */
#include "tamber/parameters.h"

namespace tamber {

six_number::EliminationBlocks elimination_blocks(const RunParameters& p, int loaded) {
  const auto limit = [loaded](int answer) { return answer < 0 ? 0 : (answer > loaded ? loaded : answer); };
  const int quads = limit(p.quad_block);
  // With 100 loaded and a quad answer of 150, the last block is {101, 100}: empty.
  return {{{1, limit(p.number_block)},
           {1, limit(p.pair_block)},
           {1, limit(p.triple_block)},
           {1, quads},
           {quads + 1, loaded}}};
}

}  // namespace tamber
