#pragma once
// What the programs print, as lines of text in the order it is printed, for
// output that is not a screen (a pipe, a file). A move of the cursor to
// another row, or back on its row, starts a new line; a move ahead on the
// row pads with blanks, so that text stands in its columns; a line end ends
// the line; colours do not apply. Each finished line goes out at once.
// Lines of nothing but blanks and box-drawing glyphs (frames, box edges,
// empty rows) are the screen's decoration and are left out.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "console/screen.h"

namespace console {

class Transcript final : public ScreenObserver {
 public:
  // `write` takes each finished line with its "\n"; `encode` gives the
  // bytes of a code page 437 glyph.
  using Write = std::function<void(std::string_view)>;
  using Encode = std::function<std::string_view(std::uint8_t)>;
  Transcript(Write write, Encode encode) : write_(std::move(write)), encode_(std::move(encode)) {}

  void glyph_written(int row, int column, std::uint8_t glyph) override;
  void line_ended() override { end_line(); }
  void cleared() override;
  // The line begun but not ended yet (at the end of the program).
  void flush();

 private:
  void end_line();

  Write write_;
  Encode encode_;
  std::string line_;
  bool fresh_ = true;  // nothing written on the current line yet
  bool has_text_ = false;  // the line holds more than blanks and box glyphs
  int row_ = 1;
  int column_ = 1;  // the screen column the next character of the line takes
};

}  // namespace console
