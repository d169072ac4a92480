#pragma once
// The groups of four of a system as one bit each over all groups of four
// of the game, C(game_size, 4) bits, for games up to a few hundred
// numbers. The bits are taken from the system zeroed and untouched, so
// that only the pages that hold groups of accepted lines are ever backed
// by memory.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

#include "six_number/combination.h"
#include "six_number/group_ranks.h"
#include "six_number/groups_of_six.h"
#include "six_number/binomial.h"

namespace tamber {

class QuadBits {
 public:
  // The bits of the largest game take at most 128 MiB (402 numbers).
  static constexpr std::uint64_t most_bits = std::uint64_t{1} << 30;
  static constexpr int largest_game = [] {
    int n = 4;
    while (six_number::binomial(n + 1, 4) <= most_bits) ++n;
    return n;
  }();

  explicit QuadBits(int game_size)
      : words_(static_cast<std::size_t>(six_number::binomial(game_size, 4)) / 64 + 1),
        bits_(static_cast<std::uint64_t*>(std::calloc(words_, sizeof(std::uint64_t)))), ranks_(game_size) {
    if (!bits_) throw std::bad_alloc();
  }

  bool shares_four(const six_number::Combination& ascending) const {
    const auto rows = ranks_.rows_of(ascending);
    for (const auto& q : six_number::quads_of_six) {
      const std::uint64_t r = ranks_.rank(rows, q);
      if (bits_[r >> 6] & (std::uint64_t{1} << (r & 63))) return true;
    }
    return false;
  }

  void add(const six_number::Combination& ascending) {
    const auto rows = ranks_.rows_of(ascending);
    for (const auto& q : six_number::quads_of_six) {
      const std::uint64_t r = ranks_.rank(rows, q);
      bits_[r >> 6] |= std::uint64_t{1} << (r & 63);
    }
  }

  std::size_t bytes() const { return words_ * sizeof(std::uint64_t); }

 private:
  struct Free {
    void operator()(std::uint64_t* p) const { std::free(p); }
  };
  std::size_t words_;
  std::unique_ptr<std::uint64_t[], Free> bits_;
  six_number::GroupRanks<std::uint32_t, 4> ranks_;
};

}  // namespace tamber
