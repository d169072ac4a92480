#pragma once
// The answers of one run, the sum window derived from the game size, and the
// rows of the past-drawings table that each block of eliminations covers.

#include <cstdint>

#include "six_number/combination.h"
#include "six_number/elimination_blocks.h"
#include "six_number/run_parameters.h"
#include "six_number/sum_window.h"

namespace marlek {

using six_number::Combination;
using six_number::SumWindow;

// The six answers TAMBER asks too, the mandatory number, and the sum window
// derived from the first answer (SumWindow::rounded_half_even).
struct Parameters : six_number::RunParameters {
  std::int16_t mandatory_number = 0;
  SumWindow sums;
};

using six_number::RowRange;

// The five blocks, each cut to the rows that were loaded (0 to
// drawings_used). The number of the block is the match count that rejects.
struct Blocks {
  RowRange singles;  // 1 to number_block
  RowRange pairs;    // 1 to pair_block
  RowRange triples;  // pair_block to triple_block
  RowRange quads;    // triple_block + 1 to quad_block
  RowRange fives;    // quad_block + 1 to drawings_used
};
Blocks blocks_of(const Parameters& parameters);

}  // namespace marlek
