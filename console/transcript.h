#pragma once
// What the programs print, as lines of text in the order it is printed, for
// output that is not a screen (a pipe, a file). A move of the cursor to
// another row, or back on its row, starts a new line; a move ahead on the
// row pads with blanks, so that text stands in its columns; a line end ends
// the line; colours do not apply. Box-drawing glyphs (frames, box sides)
// leave nothing, not even a blank, and lines of nothing but blanks (empty
// rows of a screen) are left out, except the end of a line of output, which
// is a line even when empty.
//
// Finished lines are held in a block that goes out whole once it is full,
// and whenever the owner delivers it (before the program waits, before a
// note, at the end), so that a stream of lines costs one write a block.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "console/screen.h"

namespace console {

// The bytes each code page 437 glyph is written as.
using GlyphBytes = std::array<std::string, 256>;

class Transcript final : public ScreenObserver {
 public:
  // How much a block holds before it goes out by itself.
  static constexpr std::size_t block_size = 64 * 1024;

  // `write` takes the text in the order it goes out, a block at a time;
  // `encoding` gives the bytes of each glyph. A `block` of 0 hands over
  // every piece at once: each finished line with its "\n", or the part of
  // a line shown before its end (see show_begun).
  using Write = std::function<void(std::string_view)>;
  Transcript(Write write, const GlyphBytes& encoding, std::size_t block = block_size);

  void glyph_written(int row, int column, std::uint8_t glyph) override;
  void text_written(int row, int column, std::string_view glyphs) override;
  void line_ended() override { end_line(false); }
  void output_line_ended() override { end_line(true); }
  void cleared() override;
  // Hands over what the block holds (the begun line stays begun).
  void deliver();
  // Ends the begun line and delivers everything (at the end of the
  // program, or before another program writes to the same output).
  void flush();
  // Adds what the begun line holds so far and has not yet gone out to the
  // block (a question and its "? ", while the program waits for the
  // answer); the rest of the line follows when it ends. With `echoed`, the
  // rest never follows: the terminal that the output goes to has shown the
  // answer and its line end as they were typed.
  void show_begun(bool echoed = false);
  // The begun line as it stands (past the part shown), empty when it holds
  // only blanks.
  std::string_view begun() const { return has_text_ ? held().substr(line_start_) : std::string_view(); }

 private:
  void start_piece(int row, int column);
  void end_line(bool keep_empty);
  void deliver_if_full();
  std::string_view held() const { return {buffer_.data(), used_}; }
  // Room for `count` more bytes at the end of the block, now taken.
  char* take_room(std::size_t count) {
    if (used_ + count > buffer_.size()) [[unlikely]]
      buffer_.resize(2 * (used_ + count));
    char* room = buffer_.data() + used_;
    used_ += count;
    return room;
  }
  void append(std::string_view text) { text.copy(take_room(text.size()), text.size()); }

  Write write_;
  GlyphBytes encoding_;
  bool ascii_as_is_;  // printable ASCII glyphs are their own bytes
  std::size_t block_;
  // The block, the first used_ bytes of buffer_: finished text not handed
  // over yet, then the begun line (from line_start_ on), which is taken
  // back out when it ends blank.
  std::string buffer_;
  std::size_t used_ = 0;
  std::size_t line_start_ = 0;
  bool rest_echoed_ = false;  // the rest of the begun line is not written
  bool fresh_ = true;         // nothing written on the current line yet
  bool has_text_ = false;     // the line holds more than blanks
  int row_ = 1;
  int column_ = 1;  // the screen column the next character of the line takes
};

}  // namespace console
