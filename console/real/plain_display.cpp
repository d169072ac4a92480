/*
 * Passes what the transcript collects to write(), which sends it to out_ and flushes at once. The
 * first failure sets closed_, so later lines are dropped, and throws ProgramEnd unless finish()
 * has begun.
 */
#include "console/real/plain_display.h"

#include <cerrno>

#include "console/console.h"
#include "console/real/locale_info.h"

namespace console {

PlainDisplay::PlainDisplay(std::FILE* out)
    : out_(out),
      glyphs_(locale_is_utf8()),
      transcript_([this](std::string_view line) { write(line); },
                  [this](std::uint8_t glyph) {
                    const GlyphForm& form = glyphs_[glyph];
                    return std::string_view(form.text, form.length);
                  }) {}

void PlainDisplay::write(std::string_view line) {
  if (closed_) return;
  // A short line can sit in the stdio buffer with fwrite succeeding, so a broken output may show
  // only in fflush.
  if (std::fwrite(line.data(), 1, line.size(), out_) != line.size() || std::fflush(out_) != 0) {
    closed_ = true;
    if (!finished_) throw ProgramEnd{closed_output_status};
  }
}

void PlainDisplay::notify(std::string_view message) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
  std::fflush(stderr);
}

void PlainDisplay::lasting_note(std::string_view message) {
  if (!message.empty()) notify(message);
}

// Another program (the command interpreter) writes to the same output: what
// was printed before comes first.
void PlainDisplay::suspend() {
  transcript_.flush();
  if (!closed_) std::fflush(out_);
}

void PlainDisplay::finish(const Screen&) {
  if (finished_) return;
  // Set before the flush, so that a write() failing during it throws no ProgramEnd.
  finished_ = true;
  transcript_.flush();
}

void PlainDisplay::restore() { finish(Screen{}); }

}  // namespace console
