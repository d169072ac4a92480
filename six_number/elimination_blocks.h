#pragma once
// The rows of the past-drawings table that each block of eliminations
// tests, by the count of numbers in common that rejects a candidate.

#include <array>
#include <cstddef>

namespace six_number {

// Rows first to last of the past-drawings table, both included; empty when
// first > last.
struct RowRange {
  int first = 1;
  int last = 0;
  bool empty() const { return first > last; }
  std::size_t rows() const { return empty() ? 0 : static_cast<std::size_t>(last - first + 1); }
};

// [k - 1]: the rows at which k or more numbers in common reject, for k
// from 1 (the number block) to 5 (the five-number block); each within the
// rows loaded (0 to the table's count).
using EliminationBlocks = std::array<RowRange, 5>;

}  // namespace six_number
