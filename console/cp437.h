#pragma once
// Code page 437 as Unicode, for the terminal and the printer.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace console {

char32_t cp437_to_unicode(std::uint8_t glyph);
// The code page 437 glyph of a Unicode character, if it has one (below 128,
// the character itself).
std::optional<std::uint8_t> unicode_to_cp437(char32_t c);
// Writes the UTF-8 encoding of a code point (at most 4 bytes) and returns
// the end; allocates nothing, so a signal handler may use it.
char* put_utf8(char32_t code_point, char* out);
// Appends the UTF-8 encoding of a code point.
void append_utf8(std::string& out, char32_t code_point);
// The UTF-8 form of one glyph, and of a whole code page 437 text.
std::string cp437_to_utf8(std::uint8_t glyph);
std::string cp437_to_utf8(std::string_view text);
// A UTF-8 text (a file name, a system message) for the screen: each
// character as its glyph; a character the code page lacks, a control
// character or a byte that is no UTF-8 becomes "?".
std::string utf8_to_cp437(std::string_view text);

}  // namespace console
