#pragma once
// The groups of four of a system in games of up to 63 numbers: for every
// group of three, the word of the numbers that make a group of four of an
// accepted line with it. A line shares four numbers with the system when
// one of its ten lowest groups of three (the lowest three of each of its
// groups of four) is completed by one of its own numbers.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "six_number/combination.h"
#include "six_number/groups_of_six.h"
#include "tamber/binomial.h"

namespace tamber {

class TripleWords {
 public:
  static constexpr int largest_game = 63;

  explicit TripleWords(int game_size)
      : words_(static_cast<std::size_t>(binomial(game_size, 3))), table_(static_cast<std::size_t>(game_size > 0 ? game_size : 0)) {
    for (std::size_t x = 0; x < table_.size(); ++x)
      for (int k = 0; k < 3; ++k)
        table_[x][static_cast<std::size_t>(k)] = static_cast<std::uint32_t>(binomial(static_cast<long long>(x), k + 1));
  }

  // a < b < c: the numbers that make a group of four of an accepted line
  // with them.
  std::uint64_t fourth_numbers(int a, int b, int c) const {
    return words_[std::size_t{table_[static_cast<std::size_t>(a - 1)][0]} + table_[static_cast<std::size_t>(b - 1)][1] +
                  table_[static_cast<std::size_t>(c - 1)][2]];
  }

  bool shares_four(const six_number::Combination& s) const {
    const Parts parts = parts_of(s);
    std::uint64_t completing = 0;
    for (const auto& t : lowest_threes) completing |= words_[rank(parts, t)];
    // A number that completes one of its groups of three is a fourth
    // number in common with a line (it is never one of the three).
    return (completing & held(s)) != 0;
  }

  void add(const six_number::Combination& s) {
    const Parts parts = parts_of(s);
    const std::uint64_t line = held(s);
    for (const auto& t : six_number::triples_of_six) {
      std::uint64_t three = 0;
      for (const int p : t) three |= std::uint64_t{1} << s[static_cast<std::size_t>(p)];
      words_[rank(parts, t)] |= line & ~three;
    }
  }

  std::size_t bytes() const { return words_.capacity() * sizeof(std::uint64_t); }

 private:
  using Parts = std::array<std::array<std::uint32_t, 3>, 6>;

  // The groups of three of six sorted positions whose highest is at most
  // the fifth: the lowest three of every group of four.
  static constexpr std::array<std::array<int, 3>, 10> lowest_threes = {
      {{0, 1, 2}, {0, 1, 3}, {0, 1, 4}, {0, 2, 3}, {0, 2, 4}, {0, 3, 4}, {1, 2, 3}, {1, 2, 4}, {1, 3, 4}, {2, 3, 4}}};

  Parts parts_of(const six_number::Combination& s) const {
    Parts parts;
    for (std::size_t i = 0; i < 6; ++i) parts[i] = table_[static_cast<std::size_t>(s[i] - 1)];
    return parts;
  }
  static std::size_t rank(const Parts& parts, const std::array<int, 3>& t) {
    return std::size_t{parts[static_cast<std::size_t>(t[0])][0]} + parts[static_cast<std::size_t>(t[1])][1] +
           parts[static_cast<std::size_t>(t[2])][2];
  }
  static std::uint64_t held(const six_number::Combination& s) {
    std::uint64_t mask = 0;
    for (const std::int16_t n : s) mask |= std::uint64_t{1} << n;
    return mask;
  }

  // [rank of a group of three]: the numbers that complete it.
  std::vector<std::uint64_t> words_;
  std::vector<std::array<std::uint32_t, 3>> table_;  // [x]: C(x,1), C(x,2), C(x,3)
};

}  // namespace tamber
