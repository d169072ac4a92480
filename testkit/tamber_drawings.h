#pragma once
// Random past drawings and DATA files for the TAMBER tests and benchmark.

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "drawings/drawings.h"
#include "testkit/drawings_table.h"

namespace testkit {

// Random drawings of six different numbers from 1 to game_size.
inline std::vector<Drawing<6>> random_drawings(int count, int game_size, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<Drawing<6>> drawings;
  for (int i = 0; i < count; ++i) {
    Drawing<6> d{};
    for (std::size_t k = 0; k < 6;) {
      const auto n = static_cast<std::int16_t>(std::uniform_int_distribution<int>(1, game_size)(rng));
      bool seen = false;
      for (std::size_t j = 0; j < k; ++j) seen |= d[j] == n;
      if (!seen) d[k++] = n;
    }
    drawings.push_back(d);
  }
  return drawings;
}

// The drawings as the text of a DATA file.
inline std::string data_file_text(const std::vector<Drawing<6>>& drawings) {
  std::string text;
  for (const Drawing<6>& d : drawings) {
    for (std::size_t k = 0; k < 6; ++k) text += (k ? "," : "") + std::to_string(d[k]);
    text += "\r\n";
  }
  return text;
}

}  // namespace testkit
