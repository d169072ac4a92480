#pragma once
// How a cell of the screen model looks on a terminal: which colour pair its
// attribute means, and what stands in for a code page 437 glyph where the
// terminal cannot show its Unicode form.

#include <cstdint>

#include "console/screen.h"

namespace console {

// The reverse pair (black on light grey) for any attribute with a
// background colour; the normal pair otherwise.
constexpr bool is_reverse(Attribute attribute) { return (attribute & 0x70) != 0; }

// The line-drawing shape of a glyph, for the terminal's own line characters.
// clang-format off
enum class BoxPart {
  none,
  horizontal, vertical,
  top_left, top_right, bottom_left, bottom_right,
  tee_left, tee_right, tee_top, tee_bottom,  // tee_left: ├, the stem points right
  cross,
  block, shade,
};
// clang-format on
BoxPart box_part(std::uint8_t glyph);

// A plain ASCII stand-in: printable ASCII as it is, box glyphs as '+', '-'
// and '|', blocks as '#', anything else as '?'. Glyph 0 is a blank.
char ascii_fallback(std::uint8_t glyph);

// The character to show for a glyph in a Unicode locale: its Unicode form,
// a blank for glyph 0 and for forms that are control characters.
char32_t display_character(std::uint8_t glyph);

}  // namespace console
