#pragma once
// DATA, the file of past drawings that TAMBER and MARLEK read: six numbers
// a drawing, the most recent first.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "console/console.h"
#include "drawings/drawings.h"

namespace six_number {

// The numbers of a drawing.
inline constexpr int drawing_numbers = 6;

// What --help says of the file.
inline constexpr const char* past_drawings_help =
    "DATA (any letter case) in the current directory: the past drawings, the\n"
    "most recent first, one a line, e.g. 3,11,19,27,35,43";

// The table of the first `drawings_used` drawings, allocated, then loaded
// from DATA on a cleared screen that says "RETRIEVING DATA..." at the row
// and column given. It belongs to the run: a restart releases it.
drawings::DrawingsTable load_past_drawings(console::Console& console, int drawings_used, int row, int column);

// The different numbers of drawing `drawing` of a table of drawing_numbers
// a drawing (as load_past_drawings gives) that are from 1 to game_size
// (those a candidate can hold), ascending.
class InGameNumbers {
 public:
  InGameNumbers(const drawings::DrawingsTable& table, int drawing, int game_size);
  std::span<const std::int16_t> ascending() const { return {numbers_.data(), count_}; }

 private:
  std::array<std::int16_t, drawing_numbers> numbers_{};
  std::size_t count_ = 0;
};

}  // namespace six_number
