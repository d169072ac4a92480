#pragma once
// Past-drawings tables for the tests, built from drawings the way the
// loaders fill them from a file: rows[0] is drawing 1, the most recent.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "drawings/drawings.h"

namespace testkit {

// A drawing as a file gives it: its numbers, one a position column.
template <std::size_t columns>
using Drawing = std::array<std::int16_t, columns>;

// A drawings table of as many position columns as a drawing has numbers:
// rows 1 to count hold drawings 1 to count (count at most their number),
// or all of them. Six columns where the argument does not say (a braced
// list of rows).
template <std::size_t columns = 6>
drawings::DrawingsTable drawings_table(const std::vector<Drawing<columns>>& rows, int count) {
  drawings::DrawingsTable table(static_cast<int>(columns), count);
  for (int i = 1; i <= count; ++i)
    for (int p = 1; p <= static_cast<int>(columns); ++p)
      table.at(i, p) = rows[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(p - 1)];
  return table;
}
template <std::size_t columns = 6>
drawings::DrawingsTable drawings_table(const std::vector<Drawing<columns>>& rows) {
  return drawings_table(rows, static_cast<int>(rows.size()));
}

// A block table (three digit positions): blocks 1 to count of `size`
// consecutive drawings from drawing 1 on.
inline drawings::BlockTable block_table(const std::vector<Drawing<3>>& rows, int size, int count) {
  drawings::BlockTable table(size, count);
  for (int b = 1; b <= count; ++b) {
    for (int j = 1; j <= size; ++j) {
      const Drawing<3>& drawing = rows[static_cast<std::size_t>((b - 1) * size + j - 1)];
      for (int p = 1; p <= 3; ++p) table.at(b, j, p) = drawing[static_cast<std::size_t>(p - 1)];
    }
  }
  return table;
}

}  // namespace testkit
