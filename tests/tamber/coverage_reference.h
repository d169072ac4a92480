#pragma once
// Plain counts of covered draws to check the fast ones against, and random
// systems to count.

#include <algorithm>
#include <cstdint>
#include <random>
#include <span>
#include <vector>

#include "tamber/binomial.h"
#include "tamber/coverage/coverage.h"

namespace tamber::testing {

using Count = unsigned __int128;

// How many numbers two sets of six have in common.
inline int common(const int (&draw)[6], const Combination& line) {
  int n = 0;
  for (int a : draw) n += static_cast<int>(std::count(line.begin(), line.end(), a));
  return n;
}

inline int common(const Combination& a, const Combination& b) {
  int n = 0;
  for (auto x : a) n += static_cast<int>(std::count(b.begin(), b.end(), x));
  return n;
}

// Every draw of six in increasing order, each compared with every line.
// Only the draws that begin with `prefix` when one is given.
inline CoverageCount reference_count(int game_size, std::span<const Combination> lines, std::vector<int> prefix = {}) {
  CoverageCount count;
  int d[6];
  const int n = game_size;
  const int fixed = static_cast<int>(prefix.size());
  auto first = [&](int i) { return i < fixed ? prefix[i] : (i == 0 ? 1 : d[i - 1] + 1); };
  auto last = [&](int i) { return i < fixed ? prefix[i] : n; };
  for (d[0] = first(0); d[0] <= last(0); ++d[0])
    for (d[1] = first(1); d[1] <= last(1); ++d[1])
      for (d[2] = first(2); d[2] <= last(2); ++d[2])
        for (d[3] = first(3); d[3] <= last(3); ++d[3])
          for (d[4] = first(4); d[4] <= last(4); ++d[4])
            for (d[5] = first(5); d[5] <= last(5); ++d[5]) {
              ++count.total;
              for (const Combination& line : lines) {
                if (common(d, line) >= 4) {
                  ++count.covered;
                  break;
                }
              }
            }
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
    const int size = __builtin_popcount(set);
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
    if (near) covered += binomial(rest, 6 - size);
  }
  return covered;
}

// Six different numbers drawn from `numbers`, in draw order.
inline Combination random_line(std::mt19937& rng, std::span<const int> numbers) {
  std::vector<int> pool(numbers.begin(), numbers.end());
  Combination line{};
  for (int k = 0; k < 6; ++k) {
    std::uniform_int_distribution<std::size_t> pick(k, pool.size() - 1);
    std::swap(pool[k], pool[pick(rng)]);
    line[k] = static_cast<std::int16_t>(pool[k]);
  }
  return line;
}

// Random candidates over `numbers`, each kept when it has at most three
// numbers in common with every line kept before: a system, no two lines
// sharing four. Stops at max_lines lines or after `tries` candidates.
inline std::vector<Combination> random_system(std::mt19937& rng, std::span<const int> numbers, std::size_t max_lines,
                                              int tries) {
  std::vector<Combination> lines;
  for (int t = 0; t < tries && lines.size() < max_lines; ++t) {
    const Combination candidate = random_line(rng, numbers);
    if (std::all_of(lines.begin(), lines.end(), [&](const Combination& l) { return common(candidate, l) <= 3; }))
      lines.push_back(candidate);
  }
  return lines;
}

inline std::vector<int> numbers_up_to(int n) {
  std::vector<int> v;
  for (int x = 1; x <= n; ++x) v.push_back(x);
  return v;
}

}  // namespace tamber::testing
