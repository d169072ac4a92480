#include "console/real/io/glyph_table.h"

#include <climits>
#include <cwchar>

#include "console/cp437.h"

namespace console {
namespace {

void set_stand_in(GlyphForm& form, char c, bool alternate) {
  form.wide = 0;
  form.text[0] = c;
  form.length = 1;
  form.line_drawing = alternate;
}

}  // namespace

GlyphTable::GlyphTable(bool utf8) {
  for (int glyph = 0; glyph < 256; ++glyph) {
    const auto g = static_cast<std::uint8_t>(glyph);
    GlyphForm& form = forms_[glyph];
    const char32_t c = display_character(g);
    if (c < 0x80) {
      set_stand_in(form, static_cast<char>(c), false);
      // set_stand_in cleared wide; setting it again keeps use_line_drawing away from this glyph.
      form.wide = static_cast<wchar_t>(c);
      continue;
    }
    if (utf8) {
      const char* end = put_utf8(c, form.text);
      form.length = static_cast<std::uint8_t>(end - form.text);
      form.wide = static_cast<wchar_t>(c);
      continue;
    }
    // MB_LEN_MAX may exceed the eight bytes of form.text, so the encoding is made here and copied
    // only if it fits.
    char bytes[MB_LEN_MAX];
    std::mbstate_t state{};
    const std::size_t used = std::wcrtomb(bytes, static_cast<wchar_t>(c), &state);
    if (used != static_cast<std::size_t>(-1) && used <= sizeof form.text) {
      for (std::size_t i = 0; i < used; ++i) form.text[i] = bytes[i];
      form.length = static_cast<std::uint8_t>(used);
      form.wide = static_cast<wchar_t>(c);
    } else {
      set_stand_in(form, ascii_fallback(g), false);
    }
  }
}

void GlyphTable::use_line_drawing(BoxPart part, char c, bool alternate) {
  if (c == 0) return;
  for (int glyph = 0; glyph < 256; ++glyph) {
    GlyphForm& form = forms_[glyph];
    if (form.wide == 0 && box_part(static_cast<std::uint8_t>(glyph)) == part) {
      set_stand_in(form, c, alternate);
    }
  }
}

}  // namespace console
