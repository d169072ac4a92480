#pragma once
// The groups of positions of six numbers, each group ascending, the groups
// in lexicographic order: for building and looking up the keys of the
// groups of two, three, four and five numbers of a combination.

#include <array>
#include <cstddef>

namespace six_number {

template <std::size_t size>
constexpr auto groups_of_six() {
  constexpr std::size_t count = size == 2 ? 15 : size == 3 ? 20 : size == 4 ? 15 : 6;
  std::array<std::array<int, size>, count> groups{};
  std::array<int, size> group{};
  for (std::size_t i = 0; i < size; ++i) group[i] = static_cast<int>(i);
  for (std::size_t n = 0; n < count; ++n) {
    groups[n] = group;
    // The next group: raise the last position that can still rise.
    std::size_t i = size;
    while (i > 0 && group[i - 1] == static_cast<int>(6 - size + i - 1)) --i;
    if (i == 0) break;
    ++group[i - 1];
    for (std::size_t j = i; j < size; ++j) group[j] = group[j - 1] + 1;
  }
  return groups;
}

inline constexpr auto pairs_of_six = groups_of_six<2>();
inline constexpr auto triples_of_six = groups_of_six<3>();
inline constexpr auto quads_of_six = groups_of_six<4>();
inline constexpr auto fives_of_six = groups_of_six<5>();

}  // namespace six_number
