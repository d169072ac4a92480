#pragma once
// Random past drawings for the MARLEK tests and benchmark.

#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "drawings/drawings.h"
#include "testkit/drawings_table.h"

namespace testkit {

// Drawings of six different numbers of the game; now and then a row holds
// a number twice or one outside the game, as a hand-written file may.
inline std::vector<Drawing<6>> random_rows(std::mt19937& rng, int count, int game_size) {
  std::uniform_int_distribution<int> number(1, game_size);
  std::uniform_int_distribution<int> oddity(0, 40);
  std::vector<Drawing<6>> rows;
  for (int r = 0; r < count; ++r) {
    Drawing<6> row{};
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

}  // namespace testkit
