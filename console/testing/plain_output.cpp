/*
 * Collects the plain-mode transcript in memory, one entry per piece of text, up to a set limit.
 */
#include "console/testing/plain_output.h"

#include "console/console.h"
#include "console/cp437.h"

namespace console::testing {

PlainOutput::PlainOutput(std::size_t limit)
    : transcript(
          [this](std::string_view text) {
            // Checked before appending: with a limit of 2, the third piece throws and lines keeps
            // two.
            if (lines.size() >= limit_) throw ProgramEnd{128 + 13};
            lines.emplace_back(text);
          },
          [this](std::uint8_t glyph) -> std::string_view {
            glyph_text_ = cp437_to_utf8(glyph);
            return glyph_text_;
          }),
      limit_(limit) {}

void PlainOutput::attach(TestPlatform& test) { test.plain_mode(transcript); }

}  // namespace console::testing
