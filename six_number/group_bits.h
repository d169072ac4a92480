#pragma once
// A set of groups of `size` numbers of a game, as a bit set over every
// such group: the group a1 < a2 < ... of numbers from 1 to the game size
// at its rank C(a1 - 1, 1) + C(a2 - 1, 2) + ... + C(a_size - 1, size), its
// place among all groups of its size in colex order. A look-up is a few
// additions and the test of one bit, without a branch; the set takes
// C(game_size, size) bits whatever it holds, so it serves the games where
// that is at most most_bits.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "six_number/binomial.h"
#include "six_number/combination.h"
#include "six_number/group_ranks.h"

namespace six_number {

template <int size>
class GroupBits {
 public:
  static constexpr std::uint64_t most_bits = std::uint64_t{1} << 24;  // 2 MiB

  static unsigned __int128 groups_of(int game_size) { return binomial(game_size, size); }
  static bool fits(int game_size) { return groups_of(game_size) <= most_bits; }

  // fits(game_size); the set is empty.
  explicit GroupBits(int game_size)
      : ranks_(game_size), bits_(static_cast<std::size_t>(groups_of(game_size) / 64) + 1, 0) {}

  bool empty() const { return empty_; }

  // Inserts every group of `size` of the ascending numbers (at most six,
  // from 1 to the game size).
  void insert_groups(std::span<const std::int16_t> ascending) {
    const unsigned count = static_cast<unsigned>(ascending.size());
    for (unsigned mask = 0; mask < (1u << count); ++mask) {
      if (std::popcount(mask) != size) continue;
      std::uint64_t rank = 0;
      std::size_t k = 0;
      for (unsigned i = 0; i < count; ++i)
        if (mask & (1u << i)) rank += ranks_.row(ascending[i])[k++];
      bits_[rank / 64] |= std::uint64_t{1} << (rank % 64);
      empty_ = false;
    }
  }

  // True when one of the groups (positions of six, see groups_of_six.h) of
  // the six ascending numbers is in the set; the groups are known when
  // compiling, so that every look-up is unrolled.
  template <const auto& groups>
  bool contains_any(const Combination& ascending) const {
    if (empty_) return false;
    const auto parts = ranks_.rows_of(ascending);
    const auto bit_of = [&]<std::size_t... k>(const std::array<int, size>& group, std::index_sequence<k...>) {
      const std::uint32_t rank = (parts[static_cast<std::size_t>(group[k])][k] + ...);
      return bits_[rank / 64] >> (rank % 64);
    };
    const auto hit = [&]<std::size_t... g>(std::index_sequence<g...>) {
      return (bit_of(groups[g], std::make_index_sequence<size>{}) | ...);
    }(std::make_index_sequence<groups.size()>{});
    return (hit & 1) != 0;
  }

 private:
  GroupRanks<std::uint32_t, size> ranks_;
  std::vector<std::uint64_t> bits_;
  bool empty_ = true;
};

}  // namespace six_number
