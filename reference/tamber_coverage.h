#pragma once
// Plain counts of covered draws to check the fast ones against.

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "base/bit_count.h"
#include "reference/sets_of_six.h"
#include "six_number/binomial.h"
#include "tamber/coverage/coverage.h"

namespace tamber::reference {

using Count = unsigned __int128;

using six_number::reference::common;

// Every draw of six in increasing order, each compared with every line.
// Only the draws that begin with `prefix` when one is given.
inline CoverageCount reference_count(int game_size, std::span<const Combination> lines, std::vector<int> prefix = {}) {
  CoverageCount count;
  six_number::reference::for_each_set_of_six(
      game_size,
      [&](const Combination& draw) {
        ++count.total;
        for (const Combination& line : lines) {
          if (common(draw, line) >= 4) {
            ++count.covered;
            break;
          }
        }
      },
      prefix);
  return count;
}

// For a game of any size whose lines use few numbers: the numbers no line
// holds are all alike, so every set P of at most six of the lines' own
// numbers stands for the C(rest, 6 - |P|) draws that meet the lines in P.
inline Count reference_covered_few_numbers(int game_size, std::span<const Combination> lines) {
  std::vector<int> used;
  for (const Combination& l : lines) used.insert(used.end(), l.begin(), l.end());
  std::sort(used.begin(), used.end());
  used.erase(std::unique(used.begin(), used.end()), used.end());
  const int u = static_cast<int>(used.size());
  const int rest = game_size - u;
  Count covered = 0;
  for (std::uint32_t set = 0; set < (1u << u); ++set) {
    const auto size = static_cast<int>(base::bit_count(set));
    if (size < 4 || size > 6) continue;
    bool near = false;
    for (const Combination& l : lines) {
      int in = 0;
      for (int k = 0; k < u; ++k)
        if ((set >> k) & 1) in += static_cast<int>(std::count(l.begin(), l.end(), used[k]));
      if (in >= 4) {
        near = true;
        break;
      }
    }
    if (near) covered += six_number::binomial(rest, 6 - size);
  }
  return covered;
}

}  // namespace tamber::reference
