#pragma once
// The six answers of the parameter screen.

#include <cstdint>

#include "six_number/run_parameters.h"

namespace tamber {

using six_number::RunParameters;

// The drawings each elimination looks at, all counted from drawing 1 (the
// most recent): 1 to the block's last drawing, the five-number block from
// after the quad block to the last loaded drawing. An answer above the
// loaded drawings is limited to them, a negative one gives an empty block.
struct Blocks {
  int numbers = 0, pairs = 0, triples = 0, quads = 0;
  int fives_first = 1, fives_last = 0;

  static Blocks for_answers(const RunParameters& p, int loaded) {
    const auto limit = [loaded](int answer) { return answer < 0 ? 0 : (answer > loaded ? loaded : answer); };
    Blocks b;
    b.numbers = limit(p.number_block);
    b.pairs = limit(p.pair_block);
    b.triples = limit(p.triple_block);
    b.quads = limit(p.quad_block);
    b.fives_first = b.quads + 1;
    b.fives_last = loaded;
    return b;
  }
};

}  // namespace tamber
