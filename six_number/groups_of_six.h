#pragma once
// The groups of positions of six numbers, each group ascending: for
// building and looking up the keys of the groups of two, three, four and
// five numbers of a combination. The pairs and groups of three come in
// lexicographic order; a group of four is what a pair leaves out, a group
// of five what one position leaves out, in the order of what is left out.

#include <array>
#include <cstddef>

namespace six_number {

inline constexpr std::array<std::array<int, 2>, 15> pairs_of_six = {{
    {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {1, 2}, {1, 3}, {1, 4},
    {1, 5}, {2, 3}, {2, 4}, {2, 5}, {3, 4}, {3, 5}, {4, 5}}};

inline constexpr std::array<std::array<int, 3>, 20> triples_of_six = [] {
  std::array<std::array<int, 3>, 20> triples{};
  std::size_t t = 0;
  for (int a = 0; a < 6; ++a)
    for (int b = a + 1; b < 6; ++b)
      for (int c = b + 1; c < 6; ++c) triples[t++] = {a, b, c};
  return triples;
}();

inline constexpr std::array<std::array<int, 4>, 15> quads_of_six = [] {
  std::array<std::array<int, 4>, 15> quads{};
  for (std::size_t p = 0; p < 15; ++p) {
    std::size_t n = 0;
    for (int i = 0; i < 6; ++i)
      if (i != pairs_of_six[p][0] && i != pairs_of_six[p][1]) quads[p][n++] = i;
  }
  return quads;
}();

inline constexpr std::array<std::array<int, 5>, 6> fives_of_six = [] {
  std::array<std::array<int, 5>, 6> fives{};
  for (std::size_t out = 0; out < 6; ++out) {
    std::size_t n = 0;
    for (int i = 0; i < 6; ++i)
      if (i != static_cast<int>(out)) fives[out][n++] = i;
  }
  return fives;
}();

}  // namespace six_number
