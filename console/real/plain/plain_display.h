#pragma once
// The display of plain mode, where standard input or output is no terminal
// (a script, a pipe, a file), or the terminal cannot place the cursor: what
// the programs print goes to standard output as lines, in the order it is
// printed, in blocks (see Transcript) that go out whole when full, whenever
// the program waits (a question, a key, a tune, the end of its work), before
// a note, while output streams now and then (as a screen is drawn), and at
// the end. A question goes out as soon as the program waits for its answer,
// without its line end, as `read -p` shows its prompt. Notes go to standard
// error, after what was printed before them, and so do reports (the fatal
// error report): the screen's text is the output. A provisional note is
// left out, as a note once written cannot be taken back.
//
// Where the answers are typed at the terminal that the output goes to, the
// terminal shows them as they are typed: the rest of a question's line is
// not written again.
//
// Where the answers are typed at a terminal while the output goes
// elsewhere, each question is also shown on that terminal (standard
// error): the lines printed since the last answer, a screenful at most,
// and the question itself; the output keeps its lines whole.
//
// A closed output (the reader of a pipe has gone) ends the program quietly
// with the status of a program that SIGPIPE ended; any other failure to
// write (a full disk, an I/O error) ends it with a one-line report on
// standard error and status 1.

#include <unistd.h>

#include <array>
#include <string>

#include "console/real/io/glyph_table.h"
#include "console/real/terminal.h"
#include "console/transcript.h"

namespace console {

class PlainDisplay final : public TerminalDisplay {
 public:
  // `command`: the command's name, for the report of a failure to write;
  // `out`: the descriptor of the output (-1: a closed one, whose first
  // write fails); `questions`: where questions are also shown, or -1;
  // `echoed`: the answers are typed at the terminal of `out`.
  PlainDisplay(std::string command, int out, int questions = -1, bool echoed = false);
  void observe(Screen& screen) override { screen.add_observer(&transcript_); }
  void render(Screen&, bool) override { transcript_.deliver(); }
  void short_note(std::string_view message) override;
  void lasting_note(std::string_view message) override;
  void provisional_note(std::string_view) override {}
  void report(std::string_view line, const std::function<void()>&) override { short_note(line); }
  void awaiting_answer() override;
  void suspend() override;
  void resume(Screen&) override {}
  void finish(const Screen& screen) override;
  void after_end(std::string_view message) override;
  void restore() override;
  int output_status() const override { return failed_status_; }

  // What the console's screen reports to (see observe).
  ScreenObserver& transcript() { return transcript_; }

  static constexpr int closed_output_status = 128 + 13;
  static constexpr int write_error_status = 1;

 private:
  void write(std::string_view text);
  void deliver_before_note();
  void keep_for_question(std::string_view text);
  void show_question();

  std::string command_;
  int out_;
  int questions_;
  bool echoed_;
  GlyphTable glyphs_;
  Transcript transcript_;
  bool finished_ = false;
  int failed_status_ = 0;  // once the output failed: nothing more is written

  // The lines printed since the last answer, the oldest dropped beyond a
  // screenful, for the copy of a question.
  static constexpr std::size_t question_rows = 23;
  std::array<std::string, question_rows> since_answer_;
  std::size_t first_ = 0, count_ = 0;
  std::string incomplete_;  // a line not yet ended
  bool skip_line_ = false;  // the line of the question shown, now ending with its answer
};

}  // namespace console
