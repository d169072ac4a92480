#pragma once
// The block eliminations as a competent ordinary program makes them, for
// the benchmarks to compare with: a word of the numbers of each row that a
// block reaches, with the smallest match count that rejects at that row,
// and for a candidate the popcount of the AND of each such word with the
// candidate's own word, row by row. Games of up to 63 numbers.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/bit_count.h"
#include "drawings/drawings.h"
#include "six_number/combination.h"
#include "six_number/elimination_blocks.h"

namespace bench {

class OrdinaryEliminations {
 public:
  // The rows of each block (within the table's rows), as the engine is
  // given them.
  OrdinaryEliminations(const drawings::DrawingsTable& table, int game_size,
                       const six_number::EliminationBlocks& blocks) {
    std::vector<int> thresholds(static_cast<std::size_t>(table.count()) + 1, 7);  // [row]: 7 where no block reaches it
    for (int count = 1; count <= 5; ++count) {
      const six_number::RowRange& rows = blocks[static_cast<std::size_t>(count - 1)];
      for (int row = rows.first; row <= rows.last; ++row) {
        int& t = thresholds[static_cast<std::size_t>(row)];
        t = std::min(t, count);
      }
    }
    for (int row = 0; row <= table.count(); ++row) {
      const int threshold = thresholds[static_cast<std::size_t>(row)];
      if (threshold > 6) continue;
      std::uint64_t numbers = 0;
      for (int p = 1; p <= table.positions(); ++p) {
        const int n = table.at(row, p);
        if (n >= 1 && n <= game_size) numbers |= std::uint64_t{1} << n;
      }
      rows_.push_back({numbers, threshold});
    }
  }

  bool rejects(const six_number::Combination& candidate) const {
    std::uint64_t held = 0;
    for (const std::int16_t n : candidate) held |= std::uint64_t{1} << n;
    for (const Row& row : rows_)
      if (static_cast<int>(base::bit_count(row.numbers & held)) >= row.threshold) return true;
    return false;
  }

 private:
  struct Row {
    std::uint64_t numbers;
    int threshold;
  };
  std::vector<Row> rows_;
};

}  // namespace bench
