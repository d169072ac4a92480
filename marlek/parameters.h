#pragma once
// The answers of one run, the sum window derived from the game size, and the
// rows of the past-drawings table that each block of eliminations covers.

#include <array>
#include <cstdint>

#include "console/generator_questions.h"

namespace marlek {

// Six numbers in the order they were drawn.
using Candidate = std::array<std::int16_t, 6>;

struct SumWindow {
  // Wide enough for any game size: 32,767 * 4.5 exceeds 16 bits.
  std::int32_t low = 0;
  std::int32_t high = 0;
};

// game_size * 1.5 and game_size * 4.5, each rounded half to even.
SumWindow sum_window(std::int16_t game_size);

// The six answers TAMBER asks too, the mandatory number, and the sum window
// derived from the first answer.
struct Parameters : console::GeneratorAnswers {
  std::int16_t mandatory_number = 0;
  SumWindow sums;
};

// Rows first to last of the past-drawings table, both included; empty when
// first > last.
struct RowRange {
  int first = 1;
  int last = 0;
  bool empty() const { return first > last; }
};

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
