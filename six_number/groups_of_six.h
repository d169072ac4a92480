#pragma once
// The groups of positions of six numbers, each group ascending: for
// building and looking up the keys of the groups of two, three, four and
// five numbers of a combination. The pairs and groups of three come in
// lexicographic order; a group of four is what a pair leaves out, a group
// of five what one position leaves out, in the order of what is left out.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace six_number {

// clang-format off
inline constexpr std::array<std::array<int, 2>, 15> pairs_of_six = {{
    {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {1, 2}, {1, 3}, {1, 4},
    {1, 5}, {2, 3}, {2, 4}, {2, 5}, {3, 4}, {3, 5}, {4, 5}}};
// clang-format on

inline constexpr std::array<std::array<int, 3>, 20> triples_of_six = [] {
  std::array<std::array<int, 3>, 20> triples{};
  std::size_t t = 0;
  for (int a = 0; a < 6; ++a)
    for (int b = a + 1; b < 6; ++b)
      for (int c = b + 1; c < 6; ++c) triples[t++] = {a, b, c};
  return triples;
}();

// The positions of six that each group leaves out, ascending.
template <std::size_t size, std::size_t count>
constexpr auto left_out_of(const std::array<std::array<int, 6 - size>, count>& groups) {
  std::array<std::array<int, size>, count> rest{};
  for (std::size_t g = 0; g < count; ++g) {
    std::size_t n = 0;
    for (int i = 0; i < 6; ++i) {
      bool in_group = false;
      for (const int p : groups[g]) in_group |= p == i;
      if (!in_group) rest[g][n++] = i;
    }
  }
  return rest;
}

inline constexpr auto quads_of_six = left_out_of<4>(pairs_of_six);
inline constexpr auto fives_of_six = left_out_of<5>(std::array<std::array<int, 1>, 6>{{{0}, {1}, {2}, {3}, {4}, {5}}});

// Calls f(group) for every group of `size` of the ascending numbers (at
// most six), each an ascending std::array, in lexicographic order of their
// positions: from the first `size` on, the last position that can move on
// does, and those after it follow.
template <std::size_t size, typename F>
void for_each_group(std::span<const std::int16_t> ascending, F&& f) {
  const std::size_t count = ascending.size();
  if (count < size) return;
  std::array<std::size_t, size> at;
  for (std::size_t k = 0; k < size; ++k) at[k] = k;
  for (;;) {
    std::array<std::int16_t, size> group;
    for (std::size_t k = 0; k < size; ++k) group[k] = ascending[at[k]];
    f(group);
    std::size_t k = size;
    while (k > 0 && at[k - 1] == count - size + k - 1) --k;
    if (k == 0) return;
    ++at[k - 1];
    for (; k < size; ++k) at[k] = at[k - 1] + 1;
  }
}

}  // namespace six_number
