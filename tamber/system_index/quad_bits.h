#pragma once
// The groups of four of a system as one bit each over all groups of four
// of the game (six_number::GroupBits), C(game_size, 4) bits, for games up
// to a few hundred numbers. The bits are taken from the system zeroed and
// untouched, so that only the pages that hold groups of accepted lines are
// ever backed by memory.

#include <cstddef>
#include <cstdint>

#include "six_number/combination.h"
#include "six_number/group_bits.h"
#include "six_number/groups_of_six.h"

namespace tamber {

class QuadBits {
 public:
  // The bits of the largest game take at most 128 MiB (402 numbers).
  using Bits = six_number::GroupBits<4, std::uint64_t{1} << 30>;
  static constexpr int largest_game = Bits::largest_game;

  explicit QuadBits(int game_size) : bits_(game_size) {}

  bool shares_four(const six_number::Combination& ascending) const {
    return bits_.contains_any<six_number::quads_of_six>(ascending);
  }
  void add(const six_number::Combination& ascending) { bits_.insert_groups(ascending); }

  std::size_t bytes() const { return bits_.bytes(); }

 private:
  Bits bits_;
};

}  // namespace tamber
