#pragma once
// DATA, the file of past drawings that TAMBER and MARLEK read: six numbers
// a drawing, the most recent first.

#include "console/console.h"
#include "console/drawings.h"

namespace six_number {

// What --help says of the file.
inline constexpr const char* past_drawings_help =
    "DATA (any letter case) in the current directory: the past drawings, the\n"
    "most recent first, one a line, e.g. 3,11,19,27,35,43";

// The table of the first `drawings_used` drawings, allocated, then loaded
// from DATA on a cleared screen that says "RETRIEVING DATA..." at the row
// and column given. It belongs to the run: a restart releases it.
console::DrawingsTable load_past_drawings(console::Console& console, int drawings_used, int row, int column);

}  // namespace six_number
