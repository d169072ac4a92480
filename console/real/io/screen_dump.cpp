/*
 * Writes the screen model as text, with control sequences for reverse cells and line drawing.
 * write_screen_text takes a flat array of cells, drops blank ends of rows and blank rows at the
 * bottom, and sends the rest piece by piece to a TextSink. screen_as_text first copies the Screen
 * into such an array, then collects the pieces in a StringSink.
 */
#include "console/real/io/screen_dump.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "console/real/io/cell_style.h"

namespace console {
namespace {

constexpr int rows = Screen::scroll_rows;
constexpr int columns = Screen::columns;

// A blank in reverse still shows as a patch of background, so it counts as something.
bool shows_nothing(const Cell& cell) { return (cell.glyph == ' ' || cell.glyph == 0) && !is_reverse(cell.attribute); }

// Columns of the row up to its last cell that shows something.
int used_columns(const Cell* row) {
  int last = columns;
  while (last > 0 && shows_nothing(row[last - 1])) --last;
  return last;
}

void put(TextSink& out, const ControlString& text) {
  if (!text.empty()) out.put(text.data(), text.size());
}

class StringSink final : public TextSink {
 public:
  void put(const char* data, std::size_t length) override { text.append(data, length); }
  std::string text;
};

}  // namespace

ControlString::ControlString(std::string_view text) {
  // Too long a sequence is left out whole, since a part of one would garble the terminal.
  if (text.size() >= sizeof text_) return;
  std::memcpy(text_, text.data(), text.size());
  length_ = text.size();
}

void write_screen_text(const Cell* cells, int cursor_row, const GlyphTable& glyphs, const DumpStyle& style,
                       TextSink& out) {
  // Starts at the row above the cursor: cursor row 5 gives 4, row 1 gives 0. The search from the
  // bottom then extends this to the lowest row that shows something, so text in row 7 gives 7.
  int last_row = std::clamp(cursor_row, 1, rows + 1) - 1;
  for (int row = rows; row > last_row; --row) {
    if (used_columns(cells + (row - 1) * columns) > 0) {
      last_row = row;
      break;
    }
  }
  // A style is used only if it can also be switched off; otherwise it would run on into later
  // text.
  const bool can_reverse = !style.reverse.empty() && !style.plain.empty();
  const bool can_draw_lines = !style.lines_on.empty() && !style.lines_off.empty();

  put(out, style.start);
  for (int row = 1; row <= last_row; ++row) {
    const Cell* line = cells + (row - 1) * columns;
    bool reverse = false;
    bool lines = false;
    const int used = used_columns(line);
    for (int column = 0; column < used; ++column) {
      const Cell& cell = line[column];
      const GlyphForm& form = glyphs[cell.glyph];
      const bool want_reverse = can_reverse && is_reverse(cell.attribute);
      const bool want_lines = can_draw_lines && form.line_drawing;
      // Leaving either style switches both off, and the lines below switch on again what is still
      // wanted. A reverse line glyph followed by a reverse letter gives lines_off, plain, reverse.
      if ((lines && !want_lines) || (reverse && !want_reverse)) {
        if (lines) put(out, style.lines_off);
        if (reverse) put(out, style.plain);
        lines = reverse = false;
      }
      if (want_reverse && !reverse) put(out, style.reverse);
      if (want_lines && !lines) put(out, style.lines_on);
      reverse = want_reverse;
      lines = want_lines;
      // The character in form.text has its meaning only in the line-drawing set; without the
      // switch it would appear as an unrelated character.
      if (form.line_drawing && !want_lines) {
        const char stand_in = ascii_fallback(cell.glyph);
        out.put(&stand_in, 1);
      } else {
        out.put(form.text, form.length);
      }
    }
    // Styles are closed before the line end, because the next row starts with both flags false.
    if (lines) put(out, style.lines_off);
    if (reverse) put(out, style.plain);
    put(out, style.line_end);
  }
  put(out, style.finish);
}

std::string screen_as_text(const Screen& screen, const GlyphTable& glyphs, const DumpStyle& style) {
  // The rows in order (the screen keeps them as a ring).
  std::array<Cell, Screen::rows * Screen::columns> cells;
  for (int row = 1; row <= Screen::rows; ++row) {
    for (int column = 1; column <= Screen::columns; ++column) {
      cells[static_cast<std::size_t>((row - 1) * Screen::columns + column - 1)] = screen.at(row, column);
    }
  }
  StringSink out;
  write_screen_text(cells.data(), screen.row(), glyphs, style, out);
  return out.text;
}

}  // namespace console
