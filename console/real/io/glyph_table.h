#pragma once
// How each code page 437 glyph is written on this terminal, decided once at
// start: its Unicode form where the locale can encode it, a character of the
// terminal's line-drawing set for a box glyph where it cannot, an ASCII
// stand-in otherwise. The screen drawn through curses, the last screen
// written out at the end and the one a crash handler writes all read the
// same table, so they look alike. Reading it allocates nothing.

#include <array>
#include <cstdint>

#include "console/real/io/cell_style.h"

namespace console {

struct GlyphForm {
  wchar_t wide = 0;  // the character for a wide-character write; 0: none
  // What is written as text: the locale's encoding of `wide`, or the
  // stand-in (one character).
  char text[8] = {};
  std::uint8_t length = 0;
  // `text` is a character of the terminal's line-drawing set, to be shown
  // between its switch on and off.
  bool line_drawing = false;
};

class GlyphTable {
 public:
  // From the current locale (set it first): Unicode forms where the locale
  // can encode them, ASCII stand-ins elsewhere.
  explicit GlyphTable(bool utf8);

  // Glyphs of the shape `part` without a form in the locale take `c`: a
  // character of the line-drawing set (`alternate`) or a plain one.
  void use_line_drawing(BoxPart part, char c, bool alternate);

  const GlyphForm& operator[](std::uint8_t glyph) const { return forms_[glyph]; }

 private:
  std::array<GlyphForm, 256> forms_{};
};

}  // namespace console
