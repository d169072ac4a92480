/*
 * Turns code page 437 glyphs into what a terminal can show. box_part finds a glyph's line-drawing
 * shape in a table, and ascii_fallback reduces that shape to one ASCII character.
 * display_character goes a separate way, through cp437_to_unicode, and blanks what a terminal
 * would obey instead of show.
 */
#include "console/real/io/cell_style.h"

#include "console/cp437.h"

namespace console {

BoxPart box_part(std::uint8_t glyph) {
  using B = BoxPart;
  // Code page 437, 176 to 223: shades, single and double lines, blocks.
  static constexpr BoxPart table[48] = {
      B::shade,        B::shade,        B::shade,        B::vertical,     // 176-179
      B::tee_right,    B::tee_right,    B::tee_right,    B::top_right,    // 180-183
      B::top_right,    B::tee_right,    B::vertical,     B::top_right,    // 184-187
      B::bottom_right, B::bottom_right, B::bottom_right, B::top_right,    // 188-191
      B::bottom_left,  B::tee_bottom,   B::tee_top,      B::tee_left,     // 192-195
      B::horizontal,   B::cross,        B::tee_left,     B::tee_left,     // 196-199
      B::bottom_left,  B::top_left,     B::tee_bottom,   B::tee_top,      // 200-203
      B::tee_left,     B::horizontal,   B::cross,        B::tee_bottom,   // 204-207
      B::tee_bottom,   B::tee_top,      B::tee_top,      B::bottom_left,  // 208-211
      B::bottom_left,  B::top_left,     B::top_left,     B::cross,        // 212-215
      B::cross,        B::bottom_right, B::top_left,     B::block,        // 216-219
      B::block,        B::block,        B::block,        B::block,        // 220-223
  };
  // The table covers only 176 to 223, so this test must come before the lookup; 196 gives index
  // 20, horizontal.
  if (glyph < 176 || glyph > 223) return B::none;
  return table[glyph - 176];
}

char ascii_fallback(std::uint8_t glyph) {
  if (glyph == 0) return ' ';
  if (glyph >= 32 && glyph < 127) return static_cast<char>(glyph);
  switch (box_part(glyph)) {
    case BoxPart::none: return '?';
    case BoxPart::horizontal: return '-';
    case BoxPart::vertical: return '|';
    case BoxPart::block:
    case BoxPart::shade: return '#';
    // Corners, tees and crosses end here: 218 is top_left and becomes '+'.
    default: return '+';
  }
}

char32_t display_character(std::uint8_t glyph) {
  const char32_t c = cp437_to_unicode(glyph);
  // The two ranges are the control characters below 0x20 and those from DEL to 0x9F.
  if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return U' ';
  return c;
}

}  // namespace console
