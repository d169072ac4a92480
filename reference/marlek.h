#pragma once
// MARLEK's generation written plainly, rule by rule: the draws with
// their repeats, the mandatory and sum tests, the eliminations as loops over
// the rows of each block testing numbers and groups in their stated order,
// and the exchange sort of the printed copy. Only the random source is
// shared with the program. Used by the equivalence tests and the benchmark.

#include <array>
#include <cmath>
#include <cstdint>

#include "base/random.h"
#include "drawings/drawings.h"
#include "marlek/parameters.h"

namespace marlek::reference {

class Engine {
 public:
  Engine(const Parameters& p, const drawings::DrawingsTable& table, base::RandomSource& random)
      : p_(p), table_(table), random_(random) {}

  // The next printed line into `row` (sorted), or false once `draws` is
  // used up. `draws` counts down one per draw.
  bool next_line(std::array<std::int16_t, 6>& row, long& draws) {
    for (;;) {
      if (!form_candidate(draws)) return false;
      if (eliminated()) continue;
      row = c_;
      for (int k = 0; k < 5; ++k)
        for (int l = k + 1; l < 6; ++l)
          if (row[k] > row[l]) {
            const std::int16_t t = row[k];
            row[k] = row[l];
            row[l] = t;
          }
      return true;
    }
  }

  // The literal tests of one candidate against the blocks.
  bool eliminated_candidate(const std::array<std::int16_t, 6>& candidate) {
    c_ = candidate;
    return eliminated();
  }

 private:
  // The whole part of u x game_size, plus 1. The product of a 24-bit
  // fraction and a 16-bit size is exact in double precision.
  bool draw(std::int16_t& into, long& draws) {
    if (draws-- <= 0) return false;
    const double u = random_.next();
    into = static_cast<std::int16_t>(std::floor(u * p_.game_size) + 1);
    return true;
  }

  // Steps 1 to 5 of forming a candidate; false when the draws ran out.
  bool form_candidate(long& draws) {
    for (;;) {
      if (!draw(c_[0], draws)) return false;
      for (int k = 1; k < 6; ++k) {
        for (;;) {
          if (!draw(c_[k], draws)) return false;
          bool again = c_[k] == c_[k - 1] + 1;
          for (int i = 0; i < k; ++i)
            if (c_[k] == c_[i]) again = true;
          if (!again) break;
        }
      }
      bool mandatory = false;
      for (int i = 0; i < 6; ++i)
        if (c_[i] == p_.mandatory_number) mandatory = true;
      if (!mandatory) continue;
      int sum = 0;
      for (int i = 0; i < 6; ++i) sum += c_[i];
      if (sum < p_.sums.low || sum > p_.sums.high) continue;
      return true;
    }
  }

  bool loaded(int row) const { return row >= 0 && row <= p_.drawings_used; }

  bool occurs(int row, int i) const {
    for (int position = 1; position <= 6; ++position)
      if (table_.at(row, position) == c_[i]) return true;
    return false;
  }

  bool eliminated() const {
    for (int j = 1; j <= p_.number_block; ++j) {
      if (!loaded(j)) continue;
      for (int i = 0; i < 6; ++i)
        if (occurs(j, i)) return true;
    }
    for (int j = 1; j <= p_.pair_block; ++j) {
      if (!loaded(j)) continue;
      for (int a = 0; a < 5; ++a)
        for (int b = a + 1; b < 6; ++b)
          if (occurs(j, a) && occurs(j, b)) return true;
    }
    for (int j = p_.pair_block; j <= p_.triple_block; ++j) {
      if (!loaded(j)) continue;
      for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 5; ++b)
          if (occurs(j, a) && occurs(j, b))
            for (int c = b + 1; c < 6; ++c)
              if (occurs(j, c)) return true;
    }
    for (int j = p_.triple_block + 1; j <= p_.quad_block; ++j) {
      if (!loaded(j)) continue;
      for (int a = 0; a < 3; ++a)
        for (int b = a + 1; b < 4; ++b)
          for (int c = b + 1; c < 5; ++c)
            if (occurs(j, a) && occurs(j, b) && occurs(j, c))
              for (int d = c + 1; d < 6; ++d)
                if (occurs(j, d)) return true;
    }
    for (int j = p_.quad_block + 1; j <= p_.drawings_used; ++j) {
      if (!loaded(j)) continue;
      for (int a = 0; a < 2; ++a)
        for (int b = a + 1; b < 3; ++b)
          for (int c = b + 1; c < 4; ++c)
            if (occurs(j, a) && occurs(j, b) && occurs(j, c))
              for (int d = c + 1; d < 5; ++d)
                for (int e = d + 1; e < 6; ++e)
                  if (occurs(j, d) && occurs(j, e)) return true;
    }
    return false;
  }

  Parameters p_;
  const drawings::DrawingsTable& table_;
  base::RandomSource& random_;
  std::array<std::int16_t, 6> c_{};
};

}  // namespace marlek::reference
