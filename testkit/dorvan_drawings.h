#pragma once
// Builds DORVAN's three tables from a list of drawings, most recent first,
// the way the loaders fill them from a file.

#include <array>
#include <cstdint>
#include <vector>

#include "drawings/drawings.h"
#include "testkit/drawings_table.h"

namespace testkit {

// Rows 1 to count hold drawings 1 to count of the file (count at most its size).
inline drawings::DrawingsTable drawings_table(const std::vector<Drawing<3>>& file, int count) {
  drawings::DrawingsTable table(3, count);
  for (int i = 1; i <= count; ++i) {
    for (int p = 1; p <= 3; ++p) table.at(i, p) = file[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(p - 1)];
  }
  return table;
}

// Blocks 1 to count of `size` consecutive drawings from the start of the file.
inline drawings::BlockTable block_table(const std::vector<Drawing<3>>& file, int size, int count) {
  drawings::BlockTable table(size, count);
  for (int b = 1; b <= count; ++b) {
    for (int j = 1; j <= size; ++j) {
      const Drawing<3>& drawing = file[static_cast<std::size_t>((b - 1) * size + j - 1)];
      for (int p = 1; p <= 3; ++p) table.at(b, j, p) = drawing[static_cast<std::size_t>(p - 1)];
    }
  }
  return table;
}

}  // namespace testkit
