#include "console/transcript.h"

#include <algorithm>
#include <cstring>

namespace console {

namespace {

// Code page 437 has its box-drawing glyphs from 179 to 218.
bool box_glyph(std::uint8_t glyph) { return glyph >= 179 && glyph <= 218; }

bool printable_ascii(char c) { return c >= ' ' && c < 127; }

bool encodes_ascii_as_is(const GlyphBytes& encoding) {
  for (int c = ' '; c < 127; ++c) {
    if (encoding[static_cast<std::size_t>(c)] != std::string(1, static_cast<char>(c))) return false;
  }
  return true;
}

}  // namespace

Transcript::Transcript(Write write, const GlyphBytes& encoding, std::size_t block)
    : write_(std::move(write)), encoding_(encoding), ascii_as_is_(encodes_ascii_as_is(encoding)), block_(block) {
  buffer_.resize(block_ + 4096);
}

// Where a glyph or a run lands: a new line when it is on another row or
// back on this one; blanks up to its column.
void Transcript::start_piece(int row, int column) {
  if (!fresh_ && (row != row_ || column < column_)) end_line(false);
  if (fresh_) {
    fresh_ = false;
    row_ = row;
    column_ = 1;
    line_start_ = used_;
  }
  if (column > column_) {
    const auto blanks = static_cast<std::size_t>(column - column_);
    std::fill_n(take_room(blanks), blanks, ' ');
    column_ = column;
  }
}

void Transcript::glyph_written(int row, int column, std::uint8_t glyph) {
  // A box glyph leaves nothing: the character after it is padded to its
  // column as after a move of the cursor.
  if (box_glyph(glyph)) return;
  start_piece(row, column);
  append(encoding_[glyph]);
  has_text_ = has_text_ || glyph != ' ';
  column_ = column + 1;
}

// A run of printable ASCII (every number and most texts) goes in whole.
void Transcript::text_written(int row, int column, std::string_view glyphs) {
  if (ascii_as_is_) {
    start_piece(row, column);
    // Copied as it is checked: the run is a few characters long.
    const std::size_t start = used_;
    char* out = take_room(glyphs.size());
    bool printable = true;
    bool blank = true;
    for (const char c : glyphs) {
      printable = printable && printable_ascii(c);
      blank = blank && c == ' ';
      *out++ = c;
    }
    if (printable) {
      has_text_ = has_text_ || !blank;
      column_ = column + static_cast<int>(glyphs.size());
      return;
    }
    used_ = start;
  }
  ScreenObserver::text_written(row, column, glyphs);
}

void Transcript::cleared() {
  if (!fresh_) end_line(false);
}

void Transcript::deliver_if_full() {
  if (used_ >= block_) deliver();
}

// The finished text goes out; the begun line stays, at the front.
void Transcript::deliver() {
  const std::size_t finished = fresh_ ? used_ : line_start_;
  if (finished == 0) return;
  struct Taken {
    Transcript& transcript;
    std::size_t finished;
    ~Taken() {  // also when the write ends the program
      Transcript& t = transcript;
      std::memmove(t.buffer_.data(), t.buffer_.data() + finished, t.used_ - finished);
      t.used_ -= finished;
      t.line_start_ -= std::min(t.line_start_, finished);
    }
  } taken{*this, finished};
  write_(held().substr(0, finished));
}

void Transcript::flush() {
  if (!fresh_) end_line(false);
  deliver();
}

void Transcript::show_begun(bool echoed) {
  if (!has_text_ || line_start_ == used_) return;
  line_start_ = used_;
  rest_echoed_ = echoed;
  deliver_if_full();
}

void Transcript::end_line(bool keep_empty) {
  // A line shown in part has text, so it is always ended here.
  if ((has_text_ || keep_empty) && !rest_echoed_) {
    *take_room(1) = '\n';
  } else {
    used_ = line_start_;
  }
  line_start_ = used_;
  rest_echoed_ = false;
  fresh_ = true;
  has_text_ = false;
  deliver_if_full();
}

}  // namespace console
