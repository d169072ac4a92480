#pragma once
// tamber/system_index/: the index of the groups of four of a system's lines,
// of one kind by the game's size (see tamber/system_store.h). Words of
// groups of three (this header), a bit set, a hash set.
//
// The groups of four of a system in games of up to 63 numbers: for every
// group of three, the word of the numbers that make a group of four of an
// accepted line with it. A line shares four numbers with the system when
// one of its ten lowest groups of three (the lowest three of each of its
// groups of four) is completed by one of its own numbers.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "six_number/binomial.h"
#include "six_number/combination.h"
#include "six_number/group_ranks.h"
#include "six_number/groups_of_six.h"

namespace tamber {

class TripleWords {
 public:
  static constexpr int largest_game = 63;

  explicit TripleWords(int game_size)
      : words_(static_cast<std::size_t>(six_number::binomial(game_size, 3))), ranks_(game_size) {}

  // a < b < c: the numbers that make a group of four of an accepted line
  // with them.
  std::uint64_t fourth_numbers(int a, int b, int c) const {
    return words_[std::size_t{ranks_.row(a)[0]} + ranks_.row(b)[1] + ranks_.row(c)[2]];
  }

  bool shares_four(const six_number::Combination& s) const {
    const Ranks::Rows rows = ranks_.rows_of(s);
    std::uint64_t completing = 0;
    for (const auto& t : lowest_threes) completing |= words_[Ranks::rank(rows, t)];
    // A number that completes one of its groups of three is a fourth
    // number in common with a line (it is never one of the three).
    return (completing & six_number::word_of(s)) != 0;
  }

  void add(const six_number::Combination& s) {
    const Ranks::Rows rows = ranks_.rows_of(s);
    const std::uint64_t line = six_number::word_of(s);
    for (const auto& t : six_number::triples_of_six) {
      std::uint64_t three = 0;
      for (const int p : t) three |= std::uint64_t{1} << s[static_cast<std::size_t>(p)];
      words_[Ranks::rank(rows, t)] |= line & ~three;
    }
  }

  std::size_t bytes() const { return words_.capacity() * sizeof(std::uint64_t); }

 private:
  using Ranks = six_number::GroupRanks<std::uint32_t, 3>;

  // The groups of three of six sorted positions whose highest is at most
  // the fifth: the lowest three of every group of four.
  static constexpr std::array<std::array<int, 3>, 10> lowest_threes = {
      {{0, 1, 2}, {0, 1, 3}, {0, 1, 4}, {0, 2, 3}, {0, 2, 4}, {0, 3, 4}, {1, 2, 3}, {1, 2, 4}, {1, 3, 4}, {2, 3, 4}}};

  // [rank of a group of three]: the numbers that complete it.
  std::vector<std::uint64_t> words_;
  Ranks ranks_;
};

}  // namespace tamber
