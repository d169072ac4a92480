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

// The five blocks of rows, each cut to the rows loaded (0 to `loaded`):
// single numbers 1 to number_block, pairs 1 to pair_block, triples
// pair_block to triple_block, groups of four triple_block + 1 to
// quad_block, groups of five quad_block + 1 to `loaded`.
six_number::EliminationBlocks elimination_blocks(const Parameters& parameters, int loaded);

}  // namespace marlek
