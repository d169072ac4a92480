#pragma once
// The combinations accepted in a run, and an index of every group of four
// numbers they hold. A candidate has four or more numbers in common with an
// accepted combination exactly when one of its 15 groups of four is a group
// of that combination, so the four-in-common test is 15 look-ups, whatever
// the size of the system. Games of up to 63 numbers keep, for every group of
// three, the word of the numbers that make a group of four of some line
// with it (10 look-ups: the lowest three of each group of four); larger
// games a bit set over all groups of four while that takes at most 2 MiB
// (up to 143 numbers), and a hash set of the groups met, growing with the
// lines, beyond.

#include <array>
#include <cstdint>
#include <vector>

#include "six_number/combination.h"
#include "six_number/group_set.h"

namespace tamber {

using six_number::Combination;

class SystemStore {
 public:
  explicit SystemStore(int game_size);

  // `ascending`: six different numbers from 1 to game_size, sorted.
  bool shares_four(const Combination& ascending) const;
  // Keeps the combination (draw order) and indexes its groups of four.
  void accept(const Combination& drawn, const Combination& ascending);

  // Games of up to 63 numbers, a < b < c: the numbers that make a group of
  // four of an accepted line with them.
  std::uint64_t fourth_numbers(int a, int b, int c) const {
    return partners_[std::size_t{binomial_[static_cast<std::size_t>(a - 1)][0]} +
                     binomial_[static_cast<std::size_t>(b - 1)][1] + binomial_[static_cast<std::size_t>(c - 1)][2]];
  }

  const std::vector<Combination>& accepted_store() const { return accepted_store_; }
  // Takes the accepted combinations out; the store keeps its index (of no
  // use without them: release the store soon after).
  std::vector<Combination> take_lines() { return std::move(accepted_store_); }
  std::int64_t accepted_count() const { return static_cast<std::int64_t>(accepted_store_.size()); }
  bool uses_bit_set() const { return !bits_.empty() || !partners_.empty(); }
  std::size_t index_bytes() const {
    return (bits_.capacity() + partners_.capacity()) * sizeof(std::uint64_t) + groups_.memory_bytes();
  }

  // Games up to this size index every group of four in a bit set.
  static int largest_bit_set_game();

 private:
  // The parts of the ranks of the six numbers: part k of number x is
  // C(x - 1, k + 1).
  using Parts = std::array<std::array<std::uint32_t, 4>, 6>;
  Parts parts_of(const Combination& s) const {
    Parts parts;
    for (std::size_t i = 0; i < 6; ++i) parts[i] = binomial_[static_cast<std::size_t>(s[i] - 1)];
    return parts;
  }
  static std::uint64_t rank(const Parts& parts, const std::array<int, 4>& q) {
    return std::uint64_t{parts[static_cast<std::size_t>(q[0])][0]} + parts[static_cast<std::size_t>(q[1])][1] +
           parts[static_cast<std::size_t>(q[2])][2] + parts[static_cast<std::size_t>(q[3])][3];
  }

  static std::uint64_t held(const Combination& s) {
    std::uint64_t mask = 0;
    for (const std::int16_t n : s) mask |= std::uint64_t{1} << n;
    return mask;
  }

  std::vector<Combination> accepted_store_;
  // Games up to 63: [rank of a group of three]: the numbers that complete it
  // to a group of four of an accepted line.
  std::vector<std::uint64_t> partners_;
  // Bit set: group a < b < c < d (numbers less 1) at C(a,1)+C(b,2)+C(c,3)+C(d,4).
  std::vector<std::uint64_t> bits_;
  std::vector<std::array<std::uint32_t, 4>> binomial_;  // [x]: C(x,1), C(x,2), C(x,3), C(x,4)
  six_number::GroupSet<std::uint64_t> groups_;
};

}  // namespace tamber
