#pragma once
// The screen as plain text for the terminal once curses has given it back
// (at the end, before a child program, and from the crash handler), so that
// the user still sees the last screen above what comes next. The writer
// allocates nothing and calls only its sink, so a signal handler may use it.

#include <cstddef>
#include <string>
#include <string_view>

#include "console/real/io/glyph_table.h"
#include "console/screen.h"

namespace console {

// A terminal control string kept in place (no allocation to copy or read).
class ControlString {
 public:
  ControlString() = default;
  // Empty when `text` does not fit.
  ControlString(std::string_view text);                                              // NOLINT: implicit by design
  ControlString(const std::string& text) : ControlString(std::string_view(text)) {}  // NOLINT
  ControlString(const char* text) : ControlString(std::string_view(text)) {}         // NOLINT
  const char* data() const { return text_; }
  std::size_t size() const { return length_; }
  bool empty() const { return length_ == 0; }

 private:
  char text_[64] = {};
  std::size_t length_ = 0;
};

struct DumpStyle {
  ControlString start;      // before the first row (e.g. cursor home)
  ControlString reverse;    // reverse video on (empty: none is shown)
  ControlString plain;      // every attribute off
  ControlString lines_on;   // the line-drawing set on and off (empty:
  ControlString lines_off;  // its glyphs are written as ASCII stand-ins)
  ControlString line_end{"\n"};
  ControlString finish;  // after the last row (e.g. clear below)
};

class TextSink {
 public:
  virtual void put(const char* data, std::size_t length) = 0;

 protected:
  ~TextSink() = default;
};

// Rows 1 to 24 of `cells` (80 a row), each without its trailing normal
// blanks; blank rows at the end are left out, except those above
// `cursor_row`, so that what comes next appears where the cursor was.
void write_screen_text(const Cell* cells, int cursor_row, const GlyphTable& glyphs, const DumpStyle& style,
                       TextSink& out);

std::string screen_as_text(const Screen& screen, const GlyphTable& glyphs, const DumpStyle& style);

}  // namespace console
