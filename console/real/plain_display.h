#pragma once
// The display where standard output is no terminal (a pipe, a file): it
// only keeps the screen, and writes it out as text at the end. Notes go to
// standard error.

#include "console/real/glyph_table.h"
#include "console/real/terminal.h"

namespace console {

class PlainDisplay final : public TerminalDisplay {
 public:
  PlainDisplay();
  void render(Screen& screen, bool cursor_visible) override;
  void notify(std::string_view message) override;
  void lasting_note(std::string_view message) override;
  void suspend() override {}
  void resume(Screen&) override {}
  void finish(const Screen& screen) override;
  void restore() override;

 private:
  GlyphTable glyphs_;
  Screen last_;
  bool finished_ = false;
};

}  // namespace console
