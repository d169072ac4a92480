/*
 * Translates between code page 437 bytes, Unicode code points and UTF-8, by two glyph tables and
 * fixed rules for the codes between them. On the way out each byte goes through cp437_to_unicode
 * and then put_utf8, which append_utf8 wraps for strings. On the way in next_code_point decodes
 * and checks one UTF-8 sequence and unicode_to_cp437 looks the result up, a question mark standing
 * for what fails. The two directions are not exact inverses: the symbols shown for 0x01 to 0x1F
 * and 0x7F have no way back.
 */
#include "console/cp437.h"

#include <array>

namespace console {

namespace {

// The glyphs of code page 437. 0x00 shows as a blank; 0x01 to 0x1F and 0x7F
// are the graphic symbols of those codes, not control characters.
// clang-format off
constexpr std::array<char32_t, 32> low_glyphs = {
    U' ',    U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
};
// clang-format on

// clang-format off
constexpr std::array<char32_t, 128> high_glyphs = {
    // 0x80
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
    // 0x90
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
    // 0xA0
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
    // 0xB0
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
    // 0xC0
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    // 0xD0
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
    // 0xE0
    U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
    // 0xF0
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0',
};
// clang-format on

}  // namespace

// Writes no terminating zero, so the length is the returned pointer less `out`. U+2502, for
// example, takes the three-byte branch and becomes E2 94 82.
char* put_utf8(char32_t c, char* out) {
  if (c < 0x80) {
    *out++ = static_cast<char>(c);
  } else if (c < 0x800) {
    *out++ = static_cast<char>(0xC0 | (c >> 6));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    *out++ = static_cast<char>(0xE0 | (c >> 12));
    *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  } else {
    *out++ = static_cast<char>(0xF0 | (c >> 18));
    *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

void append_utf8(std::string& out, char32_t c) {
  char bytes[4];
  out.append(bytes, static_cast<std::size_t>(put_utf8(c, bytes) - bytes));
}

char32_t cp437_to_unicode(std::uint8_t glyph) {
  if (glyph < 0x20) return low_glyphs[glyph];
  if (glyph == 0x7F) return U'\u2302';
  if (glyph < 0x80) return glyph;
  // The table starts at 0x80: glyph 0x9B reads entry 27, the cent sign U+00A2.
  return high_glyphs[glyph - 0x80];
}

std::optional<std::uint8_t> unicode_to_cp437(char32_t c) {
  // Control codes pass unchanged, so a caller that wants none must sort them out first. low_glyphs
  // is not searched: U+263A finds no glyph although 0x01 shows as it.
  if (c < 0x80) return static_cast<std::uint8_t>(c);
  for (std::size_t i = 0; i < high_glyphs.size(); ++i) {
    if (high_glyphs[i] == c) return static_cast<std::uint8_t>(0x80 + i);
  }
  return std::nullopt;
}

std::string cp437_to_utf8(std::uint8_t glyph) {
  std::string out;
  append_utf8(out, cp437_to_unicode(glyph));
  return out;
}

std::string cp437_to_utf8(std::string_view text) {
  std::string out;
  // A lower bound only: a glyph from the high table takes two or three bytes.
  out.reserve(text.size());
  for (char c : text) append_utf8(out, cp437_to_unicode(static_cast<std::uint8_t>(c)));
  return out;
}

namespace {

// The code point of the UTF-8 sequence at `at`, which moves past it; -1 for
// a byte that starts no well-formed sequence (it alone is passed).
long next_code_point(std::string_view text, std::size_t& at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  // Moves on before any check, so a failure below has passed just the lead byte and the caller's
  // loop still ends. `at` must be inside the text.
  const unsigned char lead = byte(at++);
  if (lead < 0x80) return lead;
  int length;
  long code;
  // `length` counts the bytes after the lead. C0 and C1 could only start over-long forms, and F5
  // upwards only values beyond Unicode, so the ranges leave them out.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 1, code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 2, code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 3, code = lead & 0x07;
  } else {
    return -1;
  }
  // With `at` left after the lead, the rest of a cut-off sequence is read again byte by byte: a
  // text ending in E2 94 gives two question marks.
  if (at + length > text.size()) return -1;
  for (int i = 0; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return -1;
    code = (code << 6) | (byte(at + i) & 0x3F);
  }
  // Over-long forms, surrogates and code points beyond Unicode are no text.
  static constexpr long shortest[] = {0, 0x80, 0x800, 0x10000};
  if (code < shortest[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return -1;
  at += length;
  return code;
}

}  // namespace

std::string utf8_to_cp437(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const long code = next_code_point(text, at);
    char glyph = '?';
    // The question mark stays for -1, control characters and 0x7F. The range is tested here
    // because unicode_to_cp437 would let control codes through.
    if (code >= 0x20 && code < 0x7F) {
      glyph = static_cast<char>(code);
    } else if (code >= 0x80) {
      glyph = static_cast<char>(unicode_to_cp437(static_cast<char32_t>(code)).value_or('?'));
    }
    out += glyph;
  }
  return out;
}

}  // namespace console
