#pragma once
// six_number/: what TAMBER and MARLEK share. The six-number combination
// (this header) and its sort for printing, the sum window, the sets of
// groups of numbers and their binomial sizes, the block eliminations, the
// detectors of a repeating random state, the parameter screen, the past
// drawings as rows, the note of a run that can generate nothing more.
//
// Six numbers of a game, the unit TAMBER and MARLEK draw, test and print:
// a candidate holds them in the order they were drawn, its print_row the
// same numbers ascending, as the line shows them.

#include <array>
#include <cstddef>
#include <cstdint>

namespace six_number {

using Combination = std::array<std::int16_t, 6>;

// The numbers as the bits of one word (bit n for the number n), for games
// of up to 63 numbers.
inline std::uint64_t word_of(const Combination& numbers) {
  std::uint64_t word = 0;
  for (const std::int16_t n : numbers) word |= std::uint64_t{1} << n;
  return word;
}

// The numbers ascending: the order an exchange sort of the six gives, here
// by a sorting network of 12 branch-free exchanges.
[[gnu::always_inline]] inline Combination print_row_of(const Combination& candidate) {
  Combination row = candidate;
  // min and max by arithmetic: compilers tend to turn them into branches,
  // which mispredict half the time on random numbers.
  const auto exchange = [&row](std::size_t a, std::size_t b) {
    const int x = row[a], y = row[b];
    const int below = (y - x) & ((y - x) >> 31);  // y - x when y < x, else 0
    row[a] = static_cast<std::int16_t>(x + below);
    row[b] = static_cast<std::int16_t>(y - below);
  };
  exchange(0, 5), exchange(1, 3), exchange(2, 4);
  exchange(1, 2), exchange(3, 4);
  exchange(0, 3), exchange(2, 5);
  exchange(0, 1), exchange(2, 3), exchange(4, 5);
  exchange(1, 2), exchange(3, 4);
  return row;
}

}  // namespace six_number
