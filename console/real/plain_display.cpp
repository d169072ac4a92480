#include "console/real/plain_display.h"

#include <cstdio>

#include "console/real/locale_info.h"
#include "console/real/screen_dump.h"

namespace console {

PlainDisplay::PlainDisplay() : glyphs_(locale_is_utf8()) {}

void PlainDisplay::render(Screen& screen, bool) {
  if (!finished_) last_ = screen;
}

void PlainDisplay::notify(std::string_view message) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
}

void PlainDisplay::lasting_note(std::string_view message) {
  if (!message.empty()) notify(message);
}

void PlainDisplay::finish(const Screen& screen) {
  if (finished_) return;
  finished_ = true;
  const std::string text = screen_as_text(screen, glyphs_, DumpStyle{});
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

void PlainDisplay::restore() {
  const Screen last = last_;
  finish(last);
}

}  // namespace console
