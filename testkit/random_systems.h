#pragma once
// Random systems of six-number lines for the tests and benchmarks of the
// count of covered draws.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <span>
#include <vector>

#include "reference/sets_of_six.h"
#include "six_number/combination.h"

namespace testkit {

// Six different numbers drawn from `numbers`, in draw order.
inline six_number::Combination random_line(std::mt19937& rng, std::span<const int> numbers) {
  std::vector<int> pool(numbers.begin(), numbers.end());
  six_number::Combination line{};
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
inline std::vector<six_number::Combination> random_system(std::mt19937& rng, std::span<const int> numbers,
                                                          std::size_t max_lines, int tries) {
  std::vector<six_number::Combination> lines;
  for (int t = 0; t < tries && lines.size() < max_lines; ++t) {
    const six_number::Combination candidate = random_line(rng, numbers);
    if (std::all_of(lines.begin(), lines.end(),
                    [&](const six_number::Combination& l) { return six_number::reference::common(candidate, l) <= 3; }))
      lines.push_back(candidate);
  }
  return lines;
}

inline std::vector<int> numbers_up_to(int n) {
  std::vector<int> v;
  for (int x = 1; x <= n; ++x) v.push_back(x);
  return v;
}

}  // namespace testkit
