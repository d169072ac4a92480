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
#include <vector>

#include "console/drawings.h"
#include "tamber/draw.h"
#include "tamber/group_set.h"
#include "tamber/parameters.h"

namespace tamber {

class Eliminations {
 public:
  // `drawings` holds drawings 1 to drawings.count().
  Eliminations(const RunParameters& parameters, const console::DrawingsTable& drawings);

  // `ascending` is the candidate sorted, six different numbers from 1 to
  // game_size.
  bool rejects(const Candidate& ascending) const;

  bool empty() const { return empty_; }

 private:
  void add_drawing(const std::vector<std::int16_t>& values, int drawing, const Blocks& blocks);

  int game_size_;
  std::vector<std::uint64_t> numbers_;  // a bit per number 0 to game_size
  bool any_numbers_ = false;
  GroupSet<std::uint64_t> pairs_, triples_, quads_;
  GroupSet<unsigned __int128> fives_;
  bool empty_ = true;
};

}  // namespace tamber
