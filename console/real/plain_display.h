#pragma once
// The display of plain mode, where standard input or output is no terminal
// (a script, a pipe, a file): what the programs print goes to standard
// output as lines, in the order it is printed, each line flushed at once;
// notes go to standard error. A closed output (the reader of a pipe has
// gone) ends the program quietly.

#include <cstdio>

#include "console/real/glyph_table.h"
#include "console/real/terminal.h"
#include "console/transcript.h"

namespace console {

class PlainDisplay final : public TerminalDisplay {
 public:
  explicit PlainDisplay(std::FILE* out = stdout);
  void render(Screen&, bool) override {}
  void notify(std::string_view message) override;
  void lasting_note(std::string_view message) override;
  void suspend() override;
  void resume(Screen&) override {}
  void finish(const Screen& screen) override;
  void restore() override;

  // What the console's screen reports to.
  ScreenObserver& transcript() { return transcript_; }

  // The status of a program whose output was closed: as for one that
  // SIGPIPE ended.
  static constexpr int closed_output_status = 128 + 13;

 private:
  void write(std::string_view line);

  std::FILE* out_;
  GlyphTable glyphs_;
  Transcript transcript_;
  bool finished_ = false;
  bool closed_ = false;
};

}  // namespace console
