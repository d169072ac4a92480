#pragma once
// Every set of six of the numbers 1 to n, each in increasing order and the
// sets in increasing order (1 2 3 4 5 6, 1 2 3 4 5 7, ...): for the tests
// that look at all of them, or at all of them from a given one on; and the
// numbers two sets have in common.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "six_number/combination.h"

namespace six_number::reference {

// The first set that begins with `prefix` (1 to 6 when it is empty); none
// when no set of 1 to n does.
inline std::optional<Combination> first_set_of_six(int n, std::span<const int> prefix = {}) {
  Combination set{};
  for (std::size_t i = 0; i < 6; ++i) {
    const int x = i < prefix.size() ? prefix[i] : (i == 0 ? 1 : set[i - 1] + 1);
    if (x < 1 || x > n - 5 + static_cast<int>(i) || (i > 0 && x <= set[i - 1])) return std::nullopt;
    set[i] = static_cast<std::int16_t>(x);
  }
  return set;
}

// Moves `set` on to the next set of 1 to n that keeps its first `fixed`
// numbers; false after the last one.
inline bool next_set_of_six(Combination& set, int n, int fixed = 0) {
  int i = 5;
  while (i >= fixed && set[static_cast<std::size_t>(i)] == n - 5 + i) --i;
  if (i < fixed) return false;
  ++set[static_cast<std::size_t>(i)];
  for (int j = i + 1; j < 6; ++j)
    set[static_cast<std::size_t>(j)] = static_cast<std::int16_t>(set[static_cast<std::size_t>(j - 1)] + 1);
  return true;
}

// visit(set) for every set of 1 to n that begins with `prefix`.
template <class Visit>
void for_each_set_of_six(int n, Visit&& visit, std::span<const int> prefix = {}) {
  std::optional<Combination> first = first_set_of_six(n, prefix);
  if (!first) return;
  Combination set = *first;
  do visit(static_cast<const Combination&>(set));
  while (next_set_of_six(set, n, static_cast<int>(prefix.size())));
}

inline std::vector<Combination> all_sets_of_six(int n) {
  std::vector<Combination> sets;
  for_each_set_of_six(n, [&](const Combination& set) { sets.push_back(set); });
  return sets;
}

// How many numbers two sets of six have in common.
inline int common(const Combination& a, const Combination& b) {
  int n = 0;
  for (auto x : a) n += static_cast<int>(std::count(b.begin(), b.end(), x));
  return n;
}

}  // namespace six_number::reference
