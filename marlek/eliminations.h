#pragma once
// The eliminations by past drawings. A row of a block rejects a candidate
// when the candidate holds at least the block's count of the row's numbers
// (1 for the single numbers, 2 for pairs, up to 5). That is the same as one
// of the candidate's groups of that size being a group of the row's
// numbers, so every block is kept as the set of all groups of its size
// that its rows hold, and a candidate is tested by looking its own groups
// up: 6 + 15 + 20 + 15 + 6 look-ups at most, whatever the number of rows.

#include <cstdint>
#include <vector>

#include "drawings/drawings.h"
#include "marlek/parameters.h"
#include "six_number/group_set.h"

namespace marlek {

class Eliminations {
 public:
  Eliminations(const Parameters& parameters, const drawings::DrawingsTable& table);

  // The single numbers, which need no order: they drop candidates before
  // they are sorted.
  bool rejects_unsorted(const Combination& candidate) const {
    if (!any_barred_) return false;
    for (const int number : candidate)
      if (number >= 1 && number <= game_size_ && barred_[static_cast<std::size_t>(number)]) return true;
    return false;
  }
  // The groups, looked up with the numbers ascending.
  bool rejects_sorted(const Combination& ascending) const;
  // Both, for six numbers in any order.
  bool rejects(const Combination& candidate) const;

  // True when a row of the single-number block holds the mandatory number:
  // every candidate holds it, so every candidate is rejected.
  bool bars_mandatory_number() const;

 private:
  using Small = std::uint64_t;      // up to four numbers
  using Large = unsigned __int128;  // five numbers

  void add_row(const drawings::DrawingsTable& table, int row, int group_size);

  std::int16_t game_size_;
  std::int16_t mandatory_;
  std::vector<std::uint8_t> barred_;  // indexed by number, 0 to game_size
  bool any_barred_ = false;
  bool no_groups_ = true;
  six_number::GroupSet<Small> pairs_;
  six_number::GroupSet<Small> triples_;
  six_number::GroupSet<Small> quads_;
  six_number::GroupSet<Large> fives_;
};

}  // namespace marlek
