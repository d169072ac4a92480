#pragma once
// reference/: the straightforward versions of the engines and of the
// drawings reader, written from their rules, that the equivalence tests and
// the benchmarks compare the project's with. TAMBER's (this header), its
// whole runs and its count of the share, MARLEK's, DORVAN's filters, the
// reader.
//
// TAMBER's generation loop written straight from its rules, for comparison
// with the engine: steps D1 to D7 with their back-steps, the five
// elimination scans over the drawings in their loop orders, and the
// four-in-common scan over all pairs of rows of a growing store. Slow by
// design (the last scan grows with the square of the store).

#include <cmath>
#include <cstdint>
#include <vector>

#include "base/random.h"
#include "drawings/drawings.h"
#include "six_number/combination.h"
#include "tamber/parameters.h"

namespace tamber::reference {

class ReferenceRun {
 public:
  ReferenceRun(const RunParameters& parameters, const drawings::DrawingsTable& drawings, base::RandomSource random)
      : p_(parameters),
        drawings_(drawings),
        random_(random),
        blocks_(elimination_blocks(parameters, drawings.count())) {}

  // Generates until `max_lines` lines are printed or `max_draws` draws
  // are made.
  void run(std::size_t max_lines, std::uint64_t max_draws) {
    Combination c;
    while (printed.size() < max_lines && candidate(c, max_draws)) {
      ++completed;
      if (eliminated(c)) continue;
      place_and_test(c);
    }
  }

  // D1 to D7; false when the budget of draws is spent.
  bool candidate(Combination& c, std::uint64_t max_draws) {
    max_draws_ = max_draws;
    try {
      draw_candidate(c);
      return true;
    } catch (const BudgetSpent&) {
      return false;
    }
  }

  void draw_candidate(Combination& c) {
  d1:
    c[0] = draw();
  d2:
    c[1] = draw();
    if (c[1] == c[0]) goto d2;
    if (c[1] == c[0] + 1 || c[0] == c[1] + 1) goto d1;
  d3:
    c[2] = draw();
    if (c[2] == c[0] || c[2] == c[1]) goto d3;
    if (c[2] == c[1] + 1 || c[1] == c[2] + 1) goto d2;
  d4:
    c[3] = draw();
    if (c[3] == c[0] || c[3] == c[1] || c[3] == c[2]) goto d4;
    if (c[3] == c[2] + 1 || c[2] == c[3] + 1) goto d3;
  d5:
    c[4] = draw();
    if (c[4] == c[0] || c[4] == c[1] || c[4] == c[2] || c[4] == c[3]) goto d5;
    if (c[4] == c[3] + 1 || c[3] == c[4] + 1) goto d4;
  d6:
    c[5] = draw();
    if (c[5] == c[0] || c[5] == c[1] || c[5] == c[2] || c[5] == c[3] || c[5] == c[4]) goto d6;
    if (c[5] == c[4] + 1 || c[4] == c[5] + 1) goto d5;
    // D7
    if (!sum_in_window(c, p_.game_size)) goto d1;
  }

  static bool sum_in_window(const Combination& c, int game_size) {
    const long sum = static_cast<long>(c[0]) + c[1] + c[2] + c[3] + c[4] + c[5];
    const float size = static_cast<float>(game_size);
    return static_cast<float>(sum) >= 1.5f * size && static_cast<float>(sum) <= 4.5f * size;
  }

  bool holds(int drawing, int x) const {
    for (int position = 1; position <= 6; ++position)
      if (drawings_.at(drawing, position) == x) return true;
    return false;
  }

  // The five scans in their order; c1 to c6 are c[0] to c[5].
  bool eliminated(const Combination& c) const {
    const auto& [numbers, pairs, triples, quads, fives] = blocks_;
    for (int i = numbers.first; i <= numbers.last; ++i)
      for (int j = 0; j < 6; ++j)
        if (holds(i, c[j])) return true;
    for (int i = pairs.first; i <= pairs.last; ++i)
      for (int j = 0; j < 5; ++j)
        for (int k = j + 1; k < 6; ++k)
          if (holds(i, c[j]) && holds(i, c[k])) return true;
    static constexpr int triple_heads[10][2] = {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 2},
                                                {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 4}};
    for (int i = triples.first; i <= triples.last; ++i)
      for (const auto& h : triple_heads)
        if (holds(i, c[h[0]]) && holds(i, c[h[1]]))
          for (int l = h[1] + 1; l < 6; ++l)
            if (holds(i, c[l])) return true;
    static constexpr int quad_heads[10][3] = {{0, 1, 2}, {0, 1, 3}, {0, 1, 4}, {0, 2, 3}, {0, 2, 4},
                                              {0, 3, 4}, {1, 2, 3}, {1, 2, 4}, {1, 3, 4}, {2, 3, 4}};
    for (int i = quads.first; i <= quads.last; ++i)
      for (const auto& h : quad_heads)
        if (holds(i, c[h[0]]) && holds(i, c[h[1]]) && holds(i, c[h[2]]))
          for (int m = h[2] + 1; m < 6; ++m)
            if (holds(i, c[m])) return true;
    static constexpr int five_heads[4][3] = {{0, 1, 2}, {0, 1, 3}, {0, 2, 3}, {1, 2, 3}};
    for (int i = fives.first; i <= fives.last; ++i)
      for (const auto& h : five_heads)
        if (holds(i, c[h[0]]) && holds(i, c[h[1]]) && holds(i, c[h[2]]))
          for (int m = h[2] + 1; m < 6; ++m)
            for (int n = m + 1; n < 6; ++n)
              if (holds(i, c[m]) && holds(i, c[n])) return true;
    return false;
  }

  static bool row_holds(const Combination& row, int x) {
    for (int j = 0; j < 6; ++j)
      if (row[j] == x) return true;
    return false;
  }

  // Row q against row p: four numbers of q in p.
  static bool four_in_common(const Combination& q, const Combination& p) {
    static constexpr int heads[6][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};
    for (const auto& h : heads)
      if (row_holds(p, q[h[0]]) && row_holds(p, q[h[1]]))
        for (int l = h[1] + 1; l < 5; ++l)
          if (row_holds(p, q[l]))
            for (int m = l + 1; m < 6; ++m)
              if (row_holds(p, q[m])) return true;
    return false;
  }

  // The scan over all pairs p < q <= count of rows 0 to count of the store,
  // the candidate standing in row count.
  static bool any_four_in_common(const std::vector<Combination>& store, std::size_t count) {
    for (std::size_t p = 0; p < count; ++p)
      for (std::size_t q = p + 1; q <= count; ++q)
        if (four_in_common(store[q], store[p])) return true;
    return false;
  }

  // Places the candidate in row accepted_count, scans all pairs (p, q), and
  // prints it when no pair has four in common.
  void place_and_test(const Combination& c) {
    place(c);
    if (!any_four_in_common(accepted_store, accepted_count)) print_placed();
  }

  void place(const Combination& c) {
    if (accepted_store.size() == accepted_count) accepted_store.push_back(c);
    accepted_store[accepted_count] = c;
  }

  // The candidate in row accepted_count is accepted: its sorted copy is
  // printed.
  void print_placed() {
    Combination row = accepted_store[accepted_count];
    for (int k = 0; k < 5; ++k)
      for (int m = k + 1; m < 6; ++m)
        if (row[k] > row[m]) std::swap(row[k], row[m]);
    ++accepted_count;
    printed.push_back(row);
    print_draws.push_back(draws);
  }

  std::vector<Combination> accepted_store;
  std::size_t accepted_count = 0;
  std::vector<Combination> printed;        // the print rows, in order
  std::vector<std::uint64_t> print_draws;  // the draws made when each was printed
  std::uint64_t draws = 0;
  std::uint64_t completed = 0;  // candidates through D7

 private:
  struct BudgetSpent {};
  // The whole part of r x game_size, plus 1. The product of a 24-bit
  // fraction and a 16-bit size is exact in double precision.
  std::int16_t draw() {
    if (draws >= max_draws_) throw BudgetSpent{};
    ++draws;
    const double r = random_.next();
    return static_cast<std::int16_t>(std::floor(r * p_.game_size) + 1);
  }

  RunParameters p_;
  const drawings::DrawingsTable& drawings_;
  base::RandomSource random_;
  six_number::EliminationBlocks blocks_;
  std::uint64_t max_draws_ = 0;
};

}  // namespace tamber::reference
