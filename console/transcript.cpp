#include "console/transcript.h"

namespace console {

namespace {

// Code page 437 has its box-drawing glyphs from 179 to 218.
bool decoration(std::uint8_t glyph) { return glyph == ' ' || (glyph >= 179 && glyph <= 218); }

}  // namespace

void Transcript::glyph_written(int row, int column, std::uint8_t glyph) {
  if (!fresh_ && (row != row_ || column < column_)) end_line();
  if (fresh_) {
    fresh_ = false;
    row_ = row;
    column_ = 1;
  }
  if (column > column_) line_.append(static_cast<std::size_t>(column - column_), ' ');
  line_ += encode_(glyph);
  has_text_ = has_text_ || !decoration(glyph);
  column_ = column + 1;
}

void Transcript::cleared() {
  if (!fresh_) end_line();
}

void Transcript::flush() {
  if (!fresh_) end_line();
}

void Transcript::end_line() {
  if (has_text_) {
    line_ += '\n';
    write_(line_);
  }
  line_.clear();
  fresh_ = true;
  has_text_ = false;
}

}  // namespace console
