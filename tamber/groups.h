#pragma once
// The groups of positions of six sorted numbers, for building and looking
// up group keys.

#include <array>

namespace tamber {

inline constexpr std::array<std::array<int, 2>, 15> pairs_of_six = {{
    {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {1, 2}, {1, 3}, {1, 4},
    {1, 5}, {2, 3}, {2, 4}, {2, 5}, {3, 4}, {3, 5}, {4, 5}}};

// The four left out of each pair are the groups of four.
inline constexpr std::array<std::array<int, 4>, 15> quads_of_six = [] {
  std::array<std::array<int, 4>, 15> quads{};
  for (std::size_t p = 0; p < 15; ++p) {
    int n = 0;
    for (int i = 0; i < 6; ++i)
      if (i != pairs_of_six[p][0] && i != pairs_of_six[p][1]) quads[p][static_cast<std::size_t>(n++)] = i;
  }
  return quads;
}();

inline constexpr std::array<std::array<int, 3>, 20> triples_of_six = [] {
  std::array<std::array<int, 3>, 20> triples{};
  std::size_t t = 0;
  for (int a = 0; a < 6; ++a)
    for (int b = a + 1; b < 6; ++b)
      for (int c = b + 1; c < 6; ++c) triples[t++] = {a, b, c};
  return triples;
}();

}  // namespace tamber
