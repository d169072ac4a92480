#pragma once
// The rank of a group of four numbers among all groups of four of a game:
// for a < b < c < d (numbers less 1), C(a,1) + C(b,2) + C(c,3) + C(d,4),
// which numbers the groups 0 to C(game_size, 4) - 1 without a gap. The
// parts C(x,1) to C(x,4) of every number are kept in a table.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "six_number/combination.h"
#include "tamber/binomial.h"

namespace tamber {

// `Part` holds C(game_size - 1, 4): 32 bits for the games of a bit set,
// 64 beyond.
template <class Part>
class QuadRanks {
 public:
  using Parts = std::array<std::array<Part, 4>, 6>;

  explicit QuadRanks(int game_size) : table_(static_cast<std::size_t>(game_size > 0 ? game_size : 0)) {
    for (std::size_t x = 0; x < table_.size(); ++x)
      for (int k = 0; k < 4; ++k)
        table_[x][static_cast<std::size_t>(k)] = static_cast<Part>(binomial(static_cast<long long>(x), k + 1));
  }

  // The parts of the six ascending numbers of a line.
  Parts parts_of(const six_number::Combination& ascending) const {
    Parts parts;
    for (std::size_t i = 0; i < 6; ++i) parts[i] = table_[static_cast<std::size_t>(ascending[i] - 1)];
    return parts;
  }

  // The rank of the group of four at positions q (ascending) of the line.
  static std::uint64_t rank(const Parts& parts, const std::array<int, 4>& q) {
    return std::uint64_t{parts[static_cast<std::size_t>(q[0])][0]} + parts[static_cast<std::size_t>(q[1])][1] +
           parts[static_cast<std::size_t>(q[2])][2] + parts[static_cast<std::size_t>(q[3])][3];
  }

 private:
  std::vector<std::array<Part, 4>> table_;  // [x]: C(x,1), C(x,2), C(x,3), C(x,4)
};

}  // namespace tamber
