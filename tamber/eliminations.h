#pragma once
// The eliminations by past drawings, as indexes built once per run: the
// numbers of the number block, the pairs of the pair block, the groups of
// three, four and five of the triple, quad and five-number blocks. A
// drawing that holds k of the candidate's numbers holds the group of those
// k, so a candidate is rejected exactly when one of its own groups of the
// block's size is in the index: 6 + 15 + 20 + 15 + 6 look-ups at most,
// however many drawings are used. A drawing's values outside 1 to
// game_size can never be one of the candidate's, and a value it holds
// twice counts once.

#include <cstdint>
#include <span>
#include <vector>

#include "drawings/drawings.h"
#include "six_number/combination.h"
#include "six_number/group_set.h"
#include "six_number/groups_of_six.h"
#include "tamber/parameters.h"

namespace tamber {

using six_number::Combination;

class Eliminations {
 public:
  // `drawings` holds drawings 1 to drawings.count(). A game of fewer than
  // six numbers (no candidate can be drawn) eliminates nothing.
  Eliminations(const RunParameters& parameters, const drawings::DrawingsTable& drawings);

  // The candidate is six different numbers from 1 to game_size. The tests
  // that need no order come first (they drop most candidates before they
  // are sorted), then those on the sorted candidate; it is rejected exactly
  // when one of the two rejects.
  bool rejects_unsorted(const Combination& candidate) const {
    if (empty_) return false;
    if (small_game_) {
      std::uint64_t held = 0;
      for (const std::int16_t n : candidate) held |= std::uint64_t{1} << n;
      if (held & number_mask_) return true;
      std::uint64_t hit = 0;
      for (const std::int16_t n : candidate) hit |= pair_partners_[static_cast<std::size_t>(n)];
      if (hit & held) return true;
      if (!any_triples_) return false;
      for (const auto& p : six_number::pairs_of_six)
        hit |= triple_partners_[static_cast<std::size_t>(candidate[static_cast<std::size_t>(p[0])]) * 64 +
                                static_cast<std::size_t>(candidate[static_cast<std::size_t>(p[1])])];
      return (hit & held) != 0;
    }
    if (!any_numbers_) return false;
    std::uint64_t hit = 0;
    for (const std::int16_t n : candidate) hit |= numbers_[static_cast<std::size_t>(n) >> 6] >> (n & 63);
    return hit & 1;
  }
  bool rejects_sorted(const Combination& ascending) const;
  bool rejects(const Combination& ascending) const { return rejects_unsorted(ascending) || rejects_sorted(ascending); }

  bool empty() const { return empty_; }

  // Games of up to largest_small_game numbers: the numbers of the number
  // block, the numbers that make a forbidden pair with a, and those that
  // make a forbidden group of three with a and b.
  std::uint64_t banned_numbers() const { return number_mask_; }
  std::uint64_t banned_with(int a) const { return pair_partners_[static_cast<std::size_t>(a)]; }
  std::uint64_t banned_with(int a, int b) const {
    return any_triples_ ? triple_partners_[static_cast<std::size_t>(a) * 64 + static_cast<std::size_t>(b)] : 0;
  }

  // Games up to this size keep the forbidden pairs as a matrix of bits.
  static constexpr int largest_pair_matrix_game = 2048;
  // Games whose numbers fit in one 64-bit word keep a word of partners for
  // every number (pairs) and for every two numbers (groups of three).
  static constexpr int largest_small_game = 63;

 private:
  void add_drawing(std::span<const std::int16_t> values, int drawing, const Blocks& blocks);
  bool pair_bit(int a, int b) const {
    const std::size_t at = static_cast<std::size_t>(a) * pair_row_words_ + (static_cast<std::size_t>(b) >> 6);
    return (pair_matrix_[at] >> (b & 63)) & 1;
  }

  int game_size_;
  bool small_game_;
  std::uint64_t number_mask_ = 0;
  std::vector<std::uint64_t> pair_partners_;    // [a]: every b of a forbidden pair {a, b}
  std::vector<std::uint64_t> triple_partners_;  // [a * 64 + b]: every c of a forbidden group {a, b, c}
  bool any_triples_ = false;
  std::vector<std::uint64_t> numbers_;  // a bit per number 0 to game_size
  bool any_numbers_ = false;
  // Row a, bit b: the pair a < b is forbidden (small games); else pairs_.
  std::vector<std::uint64_t> pair_matrix_;
  std::size_t pair_row_words_ = 0;
  bool any_pairs_ = false;
  six_number::GroupSet<std::uint64_t> pairs_, triples_, quads_;
  six_number::GroupSet<unsigned __int128> fives_;
  bool empty_ = true;
};

}  // namespace tamber
