#pragma once
// DORVAN's eight digit filters. Each looks at some of the most recent
// drawings (or blocks of drawings) and rejects the three-digit combinations
// that repeat a pattern of them:
//   1 verticality      a digit in the same column as in a recent drawing
//   2 every digit      a digit that occurs anywhere in a recent drawing
//   3 no-repeat        all three digits found in one recent drawing (as a set)
//   4 front/back pair  (d1, d2) or (d2, d3) equal to a recent front/back pair
//   5 straight repeat  the combination itself among the loaded drawings
//   6 double column    d1 and d2, or d2 and d3, each seen in their column
//   7, 8 synchronism   d1, d2, d3 each in their column of one block of 3 / 2
//
// Everything the filters need is reduced, when the filters are built, to
// digit masks, pair tables and 1000-bit sets of combinations, so that judging
// a candidate costs a few bit tests instead of scans over the drawings. The
// tables themselves are not kept.

#include <array>
#include <cstdint>

#include "drawings/drawings.h"

namespace dorvan {

// The answers of the parameter screen. Depths count the most recent drawings
// (drawing 1 first); a depth of 0 or less turns its filter off, a depth above
// `total_drawings` is limited to it (only the loaded drawings are used).
// The synchronism filters use the blocks of their tables; the block counts
// here are the sizes the tables were allocated with.
struct FilterParameters {
  std::int16_t total_drawings = 0;
  std::int16_t front_back_depth = 0;
  std::int16_t vertical_depth = 0;
  std::int16_t no_repeat_depth = 0;
  std::int16_t double_column_depth = 0;
  std::int16_t every_digit_depth = 0;
  std::int16_t sync3_blocks = 0;
  std::int16_t sync2_blocks = 0;
};

// What the tests made at the third-digit level say about a candidate, and
// how far the rejection reaches.
enum class Verdict : std::uint8_t {
  accept,        // no filter rejects it
  reject,        // this candidate only; go on with the next third digit
  reject_group,  // every remaining candidate with this (d1, d2); next d2
};

// A set of the combinations 000 to 999, by their number 100 d1 + 10 d2 + d3.
class CombinationSet {
 public:
  void insert(int combination) {
    words_[static_cast<std::size_t>(combination) >> 6] |= std::uint64_t{1} << (combination & 63);
  }
  bool contains(int combination) const {
    return (words_[static_cast<std::size_t>(combination) >> 6] >> (combination & 63)) & 1u;
  }

 private:
  std::array<std::uint64_t, 16> words_{};
};

class DigitFilters {
 public:
  // `drawings`: three columns, rows 1 to `total_drawings` loaded (fewer rows
  // than that limit the depths further). `threes` and `twos`: the block
  // tables of the two synchronism filters; every block of each is used.
  DigitFilters(const FilterParameters& parameters, const drawings::DrawingsTable& drawings,
               const drawings::BlockTable& threes, const drawings::BlockTable& twos);

  // True when no filter rejects the combination d1 d2 d3 (each 0 to 9).
  bool passes_digit_filters(int d1, int d2, int d3) const {
    return !rejects_first_digit(d1) && !rejects_second_digit(d2) && judge_third_digit(d1, d2, d3) == Verdict::accept;
  }

  // The walk's evaluation schedule. First digit level: filters 1 (column 1)
  // and 2 on d1 alone; a rejection covers every candidate starting with d1.
  bool rejects_first_digit(int d1) const { return has_digit(column_rejects_[0], d1); }
  // Second digit level: filters 1 (column 2) and 2 on d2 alone.
  bool rejects_second_digit(int d2) const { return has_digit(column_rejects_[1], d2); }
  // Third digit level, for a candidate whose first two digits passed: filter 1
  // on column 3, filter 2 on d3, then filters 3 to 8 in order; the first that
  // rejects decides. A front pair of filter 4 met before any back pair, and
  // the first alternative of filter 6 (d1 in column 1 and d2 in column 2),
  // reject the rest of the (d1, d2) group; every other rejection only d3.
  Verdict judge_third_digit(int d1, int d2, int d3) const;

 private:
  using DigitMask = std::uint16_t;  // bit d set: digit d (0 to 9)
  static bool has_digit(DigitMask mask, int d) { return (mask >> d) & 1u; }
  static constexpr std::int16_t no_drawing = INT16_MAX;

  // Filters 1 and 2 together, per column: the digits that column rejects.
  std::array<DigitMask, 3> column_rejects_{};
  // Filter 3: the combinations made only of digits of one drawing.
  CombinationSet no_repeat_;
  // Filter 4: for a pair a b (index 10 a + b), the first drawing whose front
  // pair, respectively back pair, is a b; `no_drawing` when none.
  std::array<std::int16_t, 100> first_front_pair_{};
  std::array<std::int16_t, 100> first_back_pair_{};
  // Filter 5: the straight combinations among the loaded drawings.
  CombinationSet straight_;
  // Filter 6: per column, the digits seen there in the recent drawings.
  std::array<DigitMask, 3> double_column_{};
  // Filters 7 and 8: the combinations a block of either table holds column
  // by column.
  CombinationSet synchronism_;
};

}  // namespace dorvan
