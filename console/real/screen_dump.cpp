/*
 * Renders the screen model row by row into one string, first settling the last row to write, then
 * switching reverse video only where it changes between neighbouring cells.
 */
#include "console/real/screen_dump.h"

#include <algorithm>

#include "console/cp437.h"
#include "console/real/cell_style.h"

namespace console {
namespace {

// A blank in reverse video still counts as visible, so it is not trimmed.
bool shows_nothing(const Cell& cell) {
  return (cell.glyph == ' ' || cell.glyph == 0) && !is_reverse(cell.attribute);
}

// Columns of the row up to its last cell that shows something.
int used_columns(const Screen& screen, int row) {
  int last = Screen::columns;
  while (last > 0 && shows_nothing(screen.at(row, last))) --last;
  return last;
}

}  // namespace

std::string screen_as_text(const Screen& screen, const DumpStyle& style) {
  // With the cursor on row 5, rows 1 to 4 are kept even if blank; the scan up from the bottom can
  // only extend that.
  int last_row = std::min(screen.row(), Screen::scroll_rows + 1) - 1;
  for (int row = Screen::scroll_rows; row > last_row; --row) {
    if (used_columns(screen, row) > 0) {
      last_row = row;
      break;
    }
  }
  const bool can_reverse = !style.reverse_on.empty();

  std::string out;
  for (int row = 1; row <= last_row; ++row) {
    bool reverse = false;
    const int columns = used_columns(screen, row);
    for (int column = 1; column <= columns; ++column) {
      const Cell& cell = screen.at(row, column);
      const bool want = can_reverse && is_reverse(cell.attribute);
      if (want != reverse) {
        out += want ? style.reverse_on : style.reverse_off;
        reverse = want;
      }
      if (style.utf8) {
        append_utf8(out, display_character(cell.glyph));
      } else {
        out += ascii_fallback(cell.glyph);
      }
    }
    // The next row starts out assuming reverse is off, so a run that reaches the row's end is
    // closed here.
    if (reverse) out += style.reverse_off;
    out += style.line_end;
  }
  return out;
}

}  // namespace console
