#pragma once
// The digit filters written the plain way, straight from their conditions:
// linear scans over the drawings and blocks, nothing precomputed. The fast
// filters and walk are checked against these in the tests and measured
// against them in the benchmark. A combination is the number 100 d1 + 10 d2 + d3.

#include <algorithm>
#include <vector>

#include "dorvan/digit_filters.h"
#include "drawings/drawings.h"

namespace dorvan::reference {

struct Tables {
  FilterParameters parameters;
  const drawings::DrawingsTable& drawings;
  const drawings::BlockTable& threes;
  const drawings::BlockTable& twos;

  // Drawings 1 to n for a depth answer; above total_drawings only the loaded
  // drawings count. A result of 0 or less scans nothing.
  int depth(int answer) const { return std::min(answer, static_cast<int>(parameters.total_drawings)); }
  int T(int i, int p) const { return drawings.at(i, p); }
};

// 1 verticality: T1[i] = d1, T2[i] = d2 or T3[i] = d3 for some recent i.
inline bool verticality_rejects(const Tables& t, int d1, int d2, int d3) {
  for (int i = 1; i <= t.depth(t.parameters.vertical_depth); ++i) {
    if (t.T(i, 1) == d1 || t.T(i, 2) == d2 || t.T(i, 3) == d3) return true;
  }
  return false;
}

// 2 every digit: d1, d2 or d3 in any column of a recent drawing.
inline bool every_digit_rejects(const Tables& t, int d1, int d2, int d3) {
  for (int i = 1; i <= t.depth(t.parameters.every_digit_depth); ++i) {
    for (int p = 1; p <= 3; ++p) {
      if (t.T(i, p) == d1 || t.T(i, p) == d2 || t.T(i, p) == d3) return true;
    }
  }
  return false;
}

// 3 no-repeat: one recent drawing holds d1, d2 and d3, each in some column.
inline bool no_repeat_rejects(const Tables& t, int d1, int d2, int d3) {
  for (int i = 1; i <= t.depth(t.parameters.no_repeat_depth); ++i) {
    const auto holds = [&](int d) { return t.T(i, 1) == d || t.T(i, 2) == d || t.T(i, 3) == d; };
    if (holds(d1) && holds(d2) && holds(d3)) return true;
  }
  return false;
}

// 4 front and back pairs. `front_first` tells whether a front pair matched
// before any back pair (drawing by drawing, front before back).
inline bool front_back_rejects(const Tables& t, int d1, int d2, int d3, bool* front_first = nullptr) {
  for (int i = 1; i <= t.depth(t.parameters.front_back_depth); ++i) {
    if (t.T(i, 1) == d1 && t.T(i, 2) == d2) {
      if (front_first) *front_first = true;
      return true;
    }
    if (t.T(i, 2) == d2 && t.T(i, 3) == d3) {
      if (front_first) *front_first = false;
      return true;
    }
  }
  return false;
}

// 5 straight repeat: a loaded drawing equals d1 d2 d3 in order.
inline bool straight_rejects(const Tables& t, int d1, int d2, int d3) {
  for (int i = 1; i <= t.parameters.total_drawings; ++i) {
    if (t.T(i, 1) == d1 && t.T(i, 2) == d2 && t.T(i, 3) == d3) return true;
  }
  return false;
}

// 6 double column: d1 in column 1 and d2 in column 2 of recent drawings, or d2
// in column 2 and d3 in column 3; the drawings need not be the same.
inline bool in_recent_column(const Tables& t, int p, int d) {
  for (int i = 1; i <= t.depth(t.parameters.double_column_depth); ++i) {
    if (t.T(i, p) == d) return true;
  }
  return false;
}
inline bool double_column_first_rejects(const Tables& t, int d1, int d2) {
  return in_recent_column(t, 1, d1) && in_recent_column(t, 2, d2);
}
inline bool double_column_second_rejects(const Tables& t, int d2, int d3) {
  return in_recent_column(t, 2, d2) && in_recent_column(t, 3, d3);
}

// 7 and 8 synchronism: some block holds d1 in its column 1, d2 in its column 2
// and d3 in its column 3.
inline bool synchronism_rejects(const drawings::BlockTable& blocks, int d1, int d2, int d3) {
  for (int b = 1; b <= blocks.count(); ++b) {
    const auto in_column = [&](int p, int d) {
      for (int j = 1; j <= blocks.block_size(); ++j) {
        if (blocks.at(b, j, p) == d) return true;
      }
      return false;
    };
    if (in_column(1, d1) && in_column(2, d2) && in_column(3, d3)) return true;
  }
  return false;
}

// No filter rejects the candidate.
inline bool passes(const Tables& t, int d1, int d2, int d3) {
  return !verticality_rejects(t, d1, d2, d3) && !every_digit_rejects(t, d1, d2, d3) &&
         !no_repeat_rejects(t, d1, d2, d3) && !front_back_rejects(t, d1, d2, d3) && !straight_rejects(t, d1, d2, d3) &&
         !double_column_first_rejects(t, d1, d2) && !double_column_second_rejects(t, d2, d3) &&
         !synchronism_rejects(t.threes, d1, d2, d3) && !synchronism_rejects(t.twos, d1, d2, d3);
}

// Every candidate 000 to 999 tested on its own.
inline std::vector<int> plain_walk(const Tables& t) {
  std::vector<int> printed;
  for (int d1 = 0; d1 <= 9; ++d1) {
    for (int d2 = 0; d2 <= 9; ++d2) {
      for (int d3 = 0; d3 <= 9; ++d3) {
        if (passes(t, d1, d2, d3)) printed.push_back(d1 * 100 + d2 * 10 + d3);
      }
    }
  }
  return printed;
}

// The walk with the evaluation schedule, each test a linear scan: digit-only
// tests of filters 1 and 2 at the first and second digit levels, the rest in
// order at the third, a front-pair or first double-column match leaving the
// (d1, d2) group. `poll()` at the start of every pass of the three loops.
template <typename Poll>
std::vector<int> scheduled_walk(const Tables& t, Poll&& poll) {
  const auto digit_rejected = [&t](int p, int d) {
    for (int i = 1; i <= t.depth(t.parameters.vertical_depth); ++i) {
      if (t.T(i, p) == d) return true;
    }
    for (int i = 1; i <= t.depth(t.parameters.every_digit_depth); ++i) {
      if (t.T(i, 1) == d || t.T(i, 2) == d || t.T(i, 3) == d) return true;
    }
    return false;
  };
  std::vector<int> printed;
  for (int d1 = 0; d1 <= 9; ++d1) {
    poll();
    if (digit_rejected(1, d1)) continue;
    for (int d2 = 0; d2 <= 9; ++d2) {
      poll();
      if (digit_rejected(2, d2)) continue;
      for (int d3 = 0; d3 <= 9; ++d3) {
        poll();
        if (digit_rejected(3, d3)) continue;
        if (no_repeat_rejects(t, d1, d2, d3)) continue;
        bool front_first = false;
        if (front_back_rejects(t, d1, d2, d3, &front_first)) {
          if (front_first) break;
          continue;
        }
        if (straight_rejects(t, d1, d2, d3)) continue;
        if (double_column_first_rejects(t, d1, d2)) break;
        if (double_column_second_rejects(t, d2, d3)) continue;
        if (synchronism_rejects(t.threes, d1, d2, d3)) continue;
        if (synchronism_rejects(t.twos, d1, d2, d3)) continue;
        printed.push_back(d1 * 100 + d2 * 10 + d3);
      }
    }
  }
  return printed;
}

}  // namespace dorvan::reference
