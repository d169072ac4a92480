#pragma once
// The display through curses: rows 1 to 24 of the model at the top left of
// the terminal, drawn from a shadow of what the terminal shows so that only
// what changed is drawn; the note on row 25 (or over row 24); a request to
// enlarge a terminal smaller than 80 x 24 in place of the screen. The
// drawing is in curses_display.cpp, taking and handing over the terminal in
// curses_handover.cpp.

#include <termios.h>

#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "console/real/io/glyph_table.h"
#include "console/real/io/screen_dump.h"
#include "console/real/terminal.h"
#include "console/real/terminal/timed_note.h"

namespace console {

class CursesDisplay final : public TerminalDisplay {
 public:
  using Clock = std::chrono::steady_clock;

  // Takes the terminal on standard output (throws when curses cannot).
  CursesDisplay();
  ~CursesDisplay() override;
  CursesDisplay(const CursesDisplay&) = delete;
  CursesDisplay& operator=(const CursesDisplay&) = delete;

  void render(Screen& screen, bool cursor_visible) override;
  void short_note(std::string_view message) override;
  void lasting_note(std::string_view message) override;
  void suspend() override;
  void resume(Screen& screen) override;
  // Gives the terminal back and writes the last screen out as text, so
  // that it stays visible above the prompt. Only the first call counts.
  void finish(const Screen& screen) override;
  void restore() override;
  // Kept until finish, then written to standard error below the screen.
  void after_end(std::string_view message) override;

  // The terminal modes as the keyboard has set them: the program's own,
  // which continued() looks for.
  void keep_program_modes();
  // The job has been continued after a stop (SIGCONT). Where the modes are
  // no longer the program's, someone else had the terminal meanwhile (the
  // shell the job was stopped to, which set its own and wrote over the
  // screen): the terminal is taken again and everything drawn anew, once
  // the job is in the foreground. From the background the first change of
  // the modes stops the job (SIGTTOU) until it is brought back. A stop
  // that curses saw itself (Ctrl-Z) has put everything back already, and
  // one that nobody used changed nothing.
  void continued();

  // For the keyboard.
  bool finished() const { return finished_; }
  bool suspended() const { return suspended_; }
  // False while the terminal is too small to show the screen.
  bool can_show() const;
  // The terminal changed size: everything anew.
  void resized();
  // When the note's time is up (max: no note, or one without an end).
  Clock::time_point note_until() const;
  // Takes a note away whose time is up.
  void tick(Clock::time_point now);

 private:
  static constexpr int shown_rows = Screen::scroll_rows;  // row 25 of the model is never shown
  static constexpr int shown_columns = Screen::columns;
  static constexpr short normal_pair = 1;  // colour pairs, where the terminal has colours
  static constexpr short reverse_pair = 2;

  Cell& shadow_at(int row, int column) { return shadow_[(row - 1) * shown_columns + (column - 1)]; }
  void build_glyphs();
  void build_dump_style();
  void arm_crash();
  void take_back();
  void draw_cell(int row, int column, const Cell& cell);
  void draw_row(int row);
  void copy_to_shadow(const Screen& screen);
  void scroll_shown_rows(std::uint64_t new_scrolls);
  void show_enlarge_request();
  void set_cursor(int state);
  void present();
  void repaint();
  void draw_note();
  void take_note_away(int line, bool over);
  void put_note(std::string_view message, bool lasting);
  Screen last_screen() const;
  void write_out(const Screen& screen) const;

  bool suspended_ = false;
  bool finished_ = false;
  bool colour_ = false;
  GlyphTable glyphs_;
  DumpStyle dump_style_;

  // The model as the terminal knows it, and which rows the terminal shows
  // as they are here.
  std::array<Cell, shown_rows * shown_columns> shadow_{};
  std::array<bool, shown_rows> row_shown_{};
  std::uint64_t scrolls_ = 0;
  bool scrolls_known_ = false;
  int cursor_row_ = 1;
  int cursor_column_ = 1;
  bool cursor_visible_ = false;
  int cursor_state_ = -1;  // what curs_set last got
  bool too_small_ = false;
  TimedNote note_;

  struct termios shell_modes_ {};
  struct termios program_modes_ {};
  bool program_modes_known_ = false;
  std::vector<std::string> after_end_;
};

}  // namespace console
