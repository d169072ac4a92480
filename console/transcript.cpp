#include "console/transcript.h"

namespace console {

namespace {

// Code page 437 has its box-drawing glyphs from 179 to 218.
bool box_glyph(std::uint8_t glyph) { return glyph >= 179 && glyph <= 218; }

}  // namespace

void Transcript::glyph_written(int row, int column, std::uint8_t glyph) {
  // A box glyph leaves nothing: the character after it is padded to its
  // column as after a move of the cursor.
  if (box_glyph(glyph)) return;
  if (!fresh_ && (row != row_ || column < column_)) end_line(false);
  if (fresh_) {
    fresh_ = false;
    row_ = row;
    column_ = 1;
  }
  if (column > column_) line_.append(static_cast<std::size_t>(column - column_), ' ');
  line_ += encode_(glyph);
  has_text_ = has_text_ || glyph != ' ';
  column_ = column + 1;
}

void Transcript::cleared() {
  if (!fresh_) end_line(false);
}

void Transcript::flush() {
  if (!fresh_) end_line(false);
}

void Transcript::show_begun() {
  if (!has_text_ || shown_ == line_.size()) return;
  write_(std::string_view(line_).substr(shown_));
  shown_ = line_.size();
}

void Transcript::end_line(bool keep_empty) {
  // A line shown in part has text, so it is always ended here.
  if (has_text_ || keep_empty) {
    line_ += '\n';
    write_(std::string_view(line_).substr(shown_));
  }
  line_.clear();
  shown_ = 0;
  fresh_ = true;
  has_text_ = false;
}

}  // namespace console
