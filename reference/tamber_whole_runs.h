#pragma once
// TAMBER's run by the rules in time for whole systems and whole periods of
// the random source: the reference's draws and eliminations, with its scan
// of all pairs of stored rows for four numbers in common replaced by an
// index of the groups of four of the stored lines. Both accept the same
// candidates: the stored lines passed the scan when they were stored, so
// only a pair with the candidate can fail it. Numbers up to 63.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

#include "reference/sets_of_six.h"
#include "reference/tamber.h"

namespace tamber::reference {

// Every group of four numbers of some lines, a bit each, found by its four
// numbers ascending at six bits a number.
class GroupsOfFour {
 public:
  void add(const Combination& line) {
    for_each_group(line, [&](std::uint32_t group) { bits_[group] = true; });
  }
  bool any_of(const Combination& line) const {
    bool found = false;
    for_each_group(line, [&](std::uint32_t group) { found = found || bits_[group]; });
    return found;
  }

 private:
  template <class Visit>
  static void for_each_group(Combination line, Visit&& visit) {
    std::sort(line.begin(), line.end());
    if (line[0] < 1 || line[5] > 63) throw std::out_of_range("numbers from 1 to 63 only");
    for (int a = 0; a < 3; ++a)
      for (int b = a + 1; b < 4; ++b)
        for (int c = b + 1; c < 5; ++c)
          for (int d = c + 1; d < 6; ++d)
            visit(static_cast<std::uint32_t>(line[a] | line[b] << 6 | line[c] << 12 | line[d] << 18));
  }

  std::vector<bool> bits_ = std::vector<bool>(std::size_t{1} << 24);
};

// Draws on from where `rules` stands until it has made `max_draws` draws,
// storing and printing the lines as its own run does.
inline void run_quickly(ReferenceRun& rules, std::uint64_t max_draws) {
  GroupsOfFour stored;
  for (std::size_t row = 0; row < rules.accepted_count; ++row) stored.add(rules.accepted_store[row]);
  Combination c;
  while (rules.candidate(c, max_draws)) {
    ++rules.completed;
    if (rules.eliminated(c) || stored.any_of(c)) continue;
    stored.add(c);
    rules.place(c);
    rules.print_placed();
  }
}

// The first set of six of the game, in increasing order, that the rules
// would still print after the lines `rules` has stored: its sum inside the
// window, passing the eliminations and sharing at most three numbers with
// every stored line. None when nothing can ever be printed again.
inline std::optional<Combination> first_set_left(const ReferenceRun& rules, int game_size) {
  GroupsOfFour stored;
  for (std::size_t row = 0; row < rules.accepted_count; ++row) stored.add(rules.accepted_store[row]);
  std::optional<Combination> left;
  six_number::reference::for_each_set_of_six(game_size, [&](const Combination& set) {
    if (!left && ReferenceRun::sum_in_window(set, game_size) && !rules.eliminated(set) && !stored.any_of(set))
      left = set;
  });
  return left;
}

}  // namespace tamber::reference
