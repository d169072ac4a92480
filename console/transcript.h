#pragma once
// What the programs print, as lines of text in the order it is printed, for
// output that is not a screen (a pipe, a file). A move of the cursor to
// another row, or back on its row, starts a new line; a move ahead on the
// row pads with blanks, so that text stands in its columns; a line end ends
// the line; colours do not apply. Each finished line goes out at once.
// Box-drawing glyphs (frames, box sides) leave nothing, not even a blank,
// and lines of nothing but blanks (empty rows of a screen) are left out,
// except the end of a line of output, which is a line even when empty.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "console/screen.h"

namespace console {

class Transcript final : public ScreenObserver {
 public:
  // `write` takes the text in the order it goes out: each finished line
  // with its "\n", or the part of a line shown before its end (see
  // show_begun); `encode` gives the bytes of a code page 437 glyph.
  using Write = std::function<void(std::string_view)>;
  using Encode = std::function<std::string_view(std::uint8_t)>;
  Transcript(Write write, Encode encode) : write_(std::move(write)), encode_(std::move(encode)) {}

  void glyph_written(int row, int column, std::uint8_t glyph) override;
  void line_ended() override { end_line(false); }
  void output_line_ended() override { end_line(true); }
  void cleared() override;
  // The line begun but not ended yet (at the end of the program).
  void flush();
  // Writes out what the begun line holds so far and has not yet gone out
  // (a question and its "? ", while the program waits for the answer); the
  // rest of the line follows when it ends.
  void show_begun();
  // The begun line as it stands, empty when it holds only blanks.
  std::string_view begun() const { return has_text_ ? std::string_view(line_) : std::string_view(); }

 private:
  void end_line(bool keep_empty);

  Write write_;
  Encode encode_;
  std::string line_;
  std::size_t shown_ = 0;  // bytes of the begun line already written out
  bool fresh_ = true;  // nothing written on the current line yet
  bool has_text_ = false;  // the line holds more than blanks
  int row_ = 1;
  int column_ = 1;  // the screen column the next character of the line takes
};

}  // namespace console
