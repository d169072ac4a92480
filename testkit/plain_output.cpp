/*
 * Feeds a transcript's text into a list of pieces and connects that transcript to a test platform.
 */
#include "testkit/plain_output.h"

#include "console/console.h"
#include "console/cp437.h"

namespace testkit {

namespace {

console::GlyphBytes utf8_glyphs() {
  console::GlyphBytes bytes;
  for (int glyph = 0; glyph < 256; ++glyph)
    bytes[static_cast<std::size_t>(glyph)] = console::cp437_to_utf8(static_cast<std::uint8_t>(glyph));
  return bytes;
}

}  // namespace

PlainOutput::PlainOutput(std::size_t limit)
    : transcript(
          [this](std::string_view text) {
            // Checked before storing: with a limit of 2, the third write throws and lines keeps
            // its two pieces.
            if (lines.size() >= limit_) throw console::ProgramEnd{128 + 13};
            lines.emplace_back(text);
          },
          utf8_glyphs(), 0),
      limit_(limit) {}

void PlainOutput::attach(TestPlatform& test) { test.plain_mode(transcript); }

}  // namespace testkit
