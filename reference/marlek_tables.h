#pragma once
// Past-drawings tables for the tests, built from rows of six numbers.

#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "drawings/drawings.h"
#include "drawings/testing/drawings_rows.h"

namespace marlek::testing {

using Row = std::array<std::int16_t, 6>;

using drawings::testing::drawings_table;

// Drawings of six different numbers of the game; now and then a row holds
// a number twice or one outside the game, as a hand-written file may.
inline std::vector<Row> random_rows(std::mt19937& rng, int count, int game_size) {
  std::uniform_int_distribution<int> number(1, game_size);
  std::uniform_int_distribution<int> oddity(0, 40);
  std::vector<Row> rows;
  for (int r = 0; r < count; ++r) {
    Row row{};
    for (int i = 0; i < 6; ++i) {
      int n;
      bool repeated;
      do {
        n = number(rng);
        repeated = false;
        for (int k = 0; k < i; ++k) repeated |= row[static_cast<std::size_t>(k)] == n;
      } while (repeated && game_size >= 6);
      row[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(n);
    }
    const int odd = oddity(rng);
    if (odd == 0) row[5] = row[0];
    if (odd == 1) row[4] = static_cast<std::int16_t>(game_size + 1);
    if (odd == 2) row[3] = 0;
    if (odd == 3) row[2] = -5;
    rows.push_back(row);
  }
  return rows;
}

}  // namespace marlek::testing
