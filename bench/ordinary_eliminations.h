#pragma once
// The block eliminations as a competent ordinary program makes them, for
// the benchmarks to compare with: a word of the numbers of each row that a
// block reaches, with the smallest match count that rejects at that row,
// and for a candidate the popcount of the AND of each such word with the
// candidate's own word, row by row. Games of up to 63 numbers.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

#include "drawings/drawings.h"
#include "six_number/combination.h"

namespace bench {

class OrdinaryEliminations {
 public:
  OrdinaryEliminations(const drawings::DrawingsTable& table, int game_size)
      : table_(table), game_size_(game_size), thresholds_(static_cast<std::size_t>(table.count()) + 1, 7) {}

  // Rows first to last (cut to the table) reject at `count` numbers in
  // common.
  void add_block(int first, int last, int count) {
    for (int row = std::max(first, 0); row <= std::min(last, table_.count()); ++row) {
      int& t = thresholds_[static_cast<std::size_t>(row)];
      t = std::min(t, count);
    }
  }

  // Once every block is added.
  void finish() {
    for (int row = 0; row <= table_.count(); ++row) {
      const int threshold = thresholds_[static_cast<std::size_t>(row)];
      if (threshold > 6) continue;
      std::uint64_t numbers = 0;
      for (int p = 1; p <= table_.positions(); ++p) {
        const int n = table_.at(row, p);
        if (n >= 1 && n <= game_size_) numbers |= std::uint64_t{1} << n;
      }
      rows_.push_back({numbers, threshold});
    }
  }

  bool rejects(const six_number::Combination& candidate) const {
    std::uint64_t held = 0;
    for (const std::int16_t n : candidate) held |= std::uint64_t{1} << n;
    for (const Row& row : rows_)
      if (std::popcount(row.numbers & held) >= row.threshold) return true;
    return false;
  }

 private:
  struct Row {
    std::uint64_t numbers;
    int threshold;
  };
  const drawings::DrawingsTable& table_;
  int game_size_;
  std::vector<int> thresholds_;  // [row]: 7 where no block reaches it
  std::vector<Row> rows_;
};

}  // namespace bench
