#pragma once
// A set of groups of `size` numbers of a game, as a bit set over every
// such group: the group a1 < a2 < ... of numbers from 1 to the game size
// at its rank C(a1 - 1, 1) + C(a2 - 1, 2) + ... + C(a_size - 1, size), its
// place among all groups of its size in colex order. A look-up is a few
// additions and the test of one bit, without a branch; the set takes
// C(game_size, size) bits whatever it holds, so it serves the games where
// that is at most `most_bits` (each user says how much it may take: the
// blocks of eliminations 2 MiB, TAMBER's groups of four of a system
// 128 MiB). The bits are taken zeroed from the system and left untouched,
// so that only the pages that hold groups inserted are ever backed by
// memory.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <span>
#include <utility>

#include "six_number/binomial.h"
#include "six_number/combination.h"
#include "six_number/group_ranks.h"
#include "six_number/groups_of_six.h"

namespace six_number {

template <int size, std::uint64_t most_bits>
class GroupBits {
  static_assert(most_bits <= std::uint64_t{1} << 32, "ranks are 32-bit");

 public:
  static constexpr int largest_game = [] {
    int n = size;
    while (binomial(n + 1, size) <= most_bits) ++n;
    return n;
  }();
  static bool fits(int game_size) { return game_size <= largest_game; }

  // fits(game_size); the set is empty.
  explicit GroupBits(int game_size)
      : words_(static_cast<std::size_t>(binomial(game_size, size) / 64) + 1),
        bits_(static_cast<std::uint64_t*>(std::calloc(words_, sizeof(std::uint64_t)))),
        ranks_(game_size) {
    if (!bits_) throw std::bad_alloc();
  }

  bool empty() const { return empty_; }

  // Inserts every group of `size` of the ascending numbers (at most six,
  // from 1 to the game size).
  void insert_groups(std::span<const std::int16_t> ascending) {
    for_each_group<static_cast<std::size_t>(size)>(ascending, [this](const auto& group) {
      std::uint64_t rank = 0;
      for (std::size_t k = 0; k < group.size(); ++k) rank += ranks_.row(group[k])[k];
      bits_[rank / 64] |= std::uint64_t{1} << (rank % 64);
      empty_ = false;
    });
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
    }
    (std::make_index_sequence<groups.size()>{});
    return (hit & 1) != 0;
  }

  std::size_t bytes() const { return words_ * sizeof(std::uint64_t); }

 private:
  struct Free {
    void operator()(std::uint64_t* p) const { std::free(p); }
  };
  std::size_t words_;
  std::unique_ptr<std::uint64_t[], Free> bits_;
  GroupRanks<std::uint32_t, size> ranks_;
  bool empty_ = true;
};

}  // namespace six_number
