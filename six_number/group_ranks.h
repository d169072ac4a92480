#pragma once
// The rank of a group of `size` numbers among all groups of that size of a
// game: the group a1 < a2 < ... of numbers from 1 to the game size is at
// C(a1 - 1, 1) + C(a2 - 1, 2) + ... + C(a_size - 1, size), its place in
// colex order, which numbers the groups 0 to C(game_size, size) - 1
// without a gap. The parts C(x - 1, 1) to C(x - 1, size) of every number x
// are kept in a table, a row a number, so that a rank is a few additions.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "six_number/binomial.h"
#include "six_number/combination.h"

namespace six_number {

// `Part` holds C(game_size - 1, size).
template <class Part, int size>
class GroupRanks {
 public:
  // A row: the parts of one number, then room that aligns the rows.
  using Row = std::array<Part, std::bit_ceil(static_cast<unsigned>(size))>;
  // The rows of the six numbers of a line.
  using Rows = std::array<Row, 6>;

  explicit GroupRanks(int game_size) : table_(static_cast<std::size_t>(game_size > 0 ? game_size : 0) + 1) {
    for (std::size_t x = 1; x < table_.size(); ++x)
      for (int k = 0; k < size; ++k)
        table_[x][static_cast<std::size_t>(k)] = static_cast<Part>(binomial(static_cast<long long>(x) - 1, k + 1));
  }

  const Row& row(int number) const { return table_[static_cast<std::size_t>(number)]; }

  Rows rows_of(const Combination& ascending) const {
    Rows rows;
    for (std::size_t i = 0; i < 6; ++i) rows[i] = row(ascending[i]);
    return rows;
  }

  // The rank of the group at the positions `at` (ascending) of a line.
  static std::uint64_t rank(const Rows& rows, const std::array<int, size>& at) {
    std::uint64_t r = 0;
    for (std::size_t k = 0; k < static_cast<std::size_t>(size); ++k) r += rows[static_cast<std::size_t>(at[k])][k];
    return r;
  }

 private:
  std::vector<Row> table_;  // [x]: C(x - 1, 1) to C(x - 1, size); row 0 unused
};

}  // namespace six_number
