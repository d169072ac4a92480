#pragma once
// A past-drawings table of six position columns for the tests, built from
// rows of six numbers the way the loader fills it from a file: rows[0] is
// drawing 1, the most recent.

#include <array>
#include <cstdint>
#include <vector>

#include "drawings/drawings.h"

namespace testkit {

// A drawing as a file gives it: its numbers, one a position column.
template <std::size_t columns>
using Drawing = std::array<std::int16_t, columns>;

inline drawings::DrawingsTable drawings_table(const std::vector<Drawing<6>>& rows) {
  drawings::DrawingsTable table(6, static_cast<int>(rows.size()));
  for (std::size_t i = 0; i < rows.size(); ++i)
    for (int p = 1; p <= 6; ++p) table.at(static_cast<int>(i) + 1, p) = rows[i][static_cast<std::size_t>(p - 1)];
  return table;
}

}  // namespace testkit
