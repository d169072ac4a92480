#include "console/cp437.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

namespace console {
namespace {

struct GlyphCase {
  int code;
  char32_t unicode;
  const char* utf8;
  friend void PrintTo(const GlyphCase& c, std::ostream* os) { *os << "code " << c.code; }
};

class Cp437Test : public ::testing::TestWithParam<GlyphCase> {};

TEST_P(Cp437Test, GlyphAndItsUtf8) {
  const GlyphCase& c = GetParam();
  EXPECT_EQ(static_cast<std::uint32_t>(cp437_to_unicode(static_cast<std::uint8_t>(c.code))),
            static_cast<std::uint32_t>(c.unicode));
  EXPECT_EQ(cp437_to_utf8(static_cast<std::uint8_t>(c.code)), c.utf8);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cp437Glyphs, Cp437Test,
    ::testing::Values(
        // The frame and box glyphs the programs draw.
        GlyphCase{201, U'\u2554', "\u2554"}, GlyphCase{187, U'\u2557', "\u2557"},
        GlyphCase{200, U'\u255A', "\u255A"}, GlyphCase{188, U'\u255D', "\u255D"},
        GlyphCase{205, U'\u2550', "\u2550"}, GlyphCase{186, U'\u2551', "\u2551"},
        // Printable ASCII stays itself.
        GlyphCase{' ', U' ', " "}, GlyphCase{'A', U'A', "A"}, GlyphCase{'~', U'~', "~"},
        // The ends of each part of the table.
        GlyphCase{0x00, U' ', " "}, GlyphCase{0x01, U'\u263A', "\u263A"},
        GlyphCase{0x1F, U'\u25BC', "\u25BC"}, GlyphCase{0x7F, U'\u2302', "\u2302"},
        GlyphCase{0x80, U'\u00C7', "\u00C7"}, GlyphCase{0x9E, U'\u20A7', "\u20A7"},
        GlyphCase{0xB0, U'\u2591', "\u2591"}, GlyphCase{0xDB, U'\u2588', "\u2588"},
        GlyphCase{0xE0, U'\u03B1', "\u03B1"}, GlyphCase{0xE1, U'\u00DF', "\u00DF"},
        GlyphCase{0xFE, U'\u25A0', "\u25A0"}, GlyphCase{0xFF, U'\u00A0', "\u00A0"}));
// clang-format on

TEST(Cp437Test, EveryCodeHasItsOwnPrintableGlyph) {
  // No control character reaches the terminal, and no two codes look alike
  // (0x00 and the blank 0x20 are the one pair that share a glyph).
  std::set<char32_t> seen;
  for (int code = 1; code < 256; ++code) {
    const char32_t u = cp437_to_unicode(static_cast<std::uint8_t>(code));
    EXPECT_FALSE(u < 0x20 || (u >= 0x7F && u < 0xA0)) << code;
    EXPECT_TRUE(seen.insert(u).second) << code;
  }
}

TEST(Cp437Test, TextConvertsGlyphByGlyph) {
  const std::string text = std::string("\xC9\xCD\xBB") + " 12 " + "\xBA";
  EXPECT_EQ(cp437_to_utf8(text), "\u2554\u2550\u2557 12 \u2551");
  EXPECT_EQ(cp437_to_utf8(std::string_view{}), "");
}

// A system text for the screen: what the code page has becomes its glyph,
// everything else one "?" per character or stray byte.
TEST(Cp437Test, Utf8TextBecomesGlyphsOrQuestionMarks) {
  struct Case {
    std::string utf8;
    std::string expected;
  };
  // clang-format off
  const Case cases[] = {
      {"/bin/sh: No such file", "/bin/sh: No such file"},
      {"/home/jos\u00E9/\u00DFh", "/home/jos\x82/\xE1h"},
      {"\u2554\u2550\u2557", "\xC9\xCD\xBB"},
      {"\u20AC \U0001F600", "? ?"},           // no euro sign, no emoji
      {"a\tb\x1B[2Jc\x7F", "a?b?[2Jc?"},       // control characters
      {"\xE9t\xE9", "?t?"},                      // Latin-1 bytes
      {"\xC0\xAF \xED\xA0\x80 \xE2\x82", "?? ??? ??"},  // over-long, surrogate, cut short
      {"", ""},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(utf8_to_cp437(c.utf8), c.expected) << c.utf8;
}

}  // namespace
}  // namespace console
