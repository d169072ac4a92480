#include "console/real/terminal/curses_display.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>

// Drawing: the screen from the shadow, the note, the request to enlarge.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

#include "console/real/io/cell_style.h"

namespace console {
namespace {

const char* const enlarge_request = "Please enlarge the terminal to at least 80 x 24";

// The message as wide characters in the locale's encoding; '?' for bytes
// that are none.
std::wstring widen(std::string_view message) {
  std::wstring wide;
  std::mbstate_t state{};
  for (std::size_t i = 0; i < message.size();) {
    wchar_t c = 0;
    const std::size_t used = std::mbrtowc(&c, message.data() + i, message.size() - i, &state);
    if (used == 0 || used > message.size() - i) {
      if (used != 0) wide += L'?';
      state = std::mbstate_t{};
      ++i;
      continue;
    }
    wide += c;
    i += used;
  }
  return wide;
}

}  // namespace

bool CursesDisplay::can_show() const { return LINES >= shown_rows && COLS >= shown_columns; }

void CursesDisplay::draw_cell(int row, int column, const Cell& cell) {
  const bool reverse = is_reverse(cell.attribute);
  attr_t attributes = A_NORMAL;
  short pair = 0;
  if (colour_) {
    pair = reverse ? reverse_pair : normal_pair;
  } else if (reverse) {
    attributes = A_REVERSE;
  }
  const GlyphForm& form = glyphs_[cell.glyph];
  if (form.wide != 0) {
    const wchar_t text[2] = {form.wide, L'\0'};
    cchar_t shown;
    setcchar(&shown, text, attributes, pair, nullptr);
    mvwadd_wch(stdscr, row - 1, column - 1, &shown);
  } else {
    const chtype c = static_cast<unsigned char>(form.text[0]) | (form.line_drawing ? A_ALTCHARSET : 0);
    mvwaddch(stdscr, row - 1, column - 1, c | attributes | COLOR_PAIR(pair));
  }
}

void CursesDisplay::draw_row(int row) {
  for (int column = 1; column <= shown_columns; ++column) draw_cell(row, column, shadow_at(row, column));
  row_shown_[row - 1] = true;
}

void CursesDisplay::copy_to_shadow(const Screen& screen) {
  for (int row = 1; row <= shown_rows; ++row) {
    for (int column = 1; column <= shown_columns; ++column) shadow_at(row, column) = screen.at(row, column);
  }
}

void CursesDisplay::show_enlarge_request() {
  werase(stdscr);
  mvwaddstr(stdscr, 0, 0, enlarge_request);
  const std::string size = "(it is " + std::to_string(COLS) + " x " + std::to_string(LINES) + " now)";
  if (LINES > 2) mvwaddstr(stdscr, 2, 0, size.c_str());
  too_small_ = true;
  row_shown_.fill(false);
}

void CursesDisplay::set_cursor(int state) {
  if (cursor_state_ == state) return;
  curs_set(state);
  cursor_state_ = state;
}

// The cursor where the model has it (or hidden), then one update.
void CursesDisplay::present() {
  const bool show =
      cursor_visible_ && !too_small_ && cursor_row_ <= LINES && cursor_column_ <= COLS && !note_.covers(cursor_row_);
  if (show) {
    wmove(stdscr, cursor_row_ - 1, cursor_column_ - 1);
  } else {
    set_cursor(0);
  }
  wnoutrefresh(stdscr);
  doupdate();
  if (show) set_cursor(1);
}

// Everything again from the shadow: after a resize, or when the terminal
// comes back.
void CursesDisplay::repaint() {
  if (suspended_ || finished_) return;
  werase(stdscr);
  if (!can_show()) {
    show_enlarge_request();
  } else {
    too_small_ = false;
    row_shown_.fill(false);
    for (int row = 1; row <= shown_rows; ++row) {
      if (!note_.covers(row)) draw_row(row);
    }
  }
  draw_note();
  present();
}

void CursesDisplay::resized() {
  if (suspended_ || finished_) return;
  // What the terminal shows after a resize is its own business.
  clearok(curscr, TRUE);
  note_.place(LINES, Clock::now());  // a lasting note out of sight comes back
  repaint();
}

// Rows 1 to 24 have scrolled: move what the terminal shows along with
// them, so that only the new rows are drawn.
void CursesDisplay::scroll_shown_rows(std::uint64_t new_scrolls) {
  const bool all_shown = std::all_of(row_shown_.begin(), row_shown_.end(), [](bool b) { return b; });
  if (new_scrolls == 0 || new_scrolls >= static_cast<std::uint64_t>(shown_rows) || !all_shown || note_.over_screen()) {
    return;
  }
  const int k = static_cast<int>(new_scrolls);
  wsetscrreg(stdscr, 0, shown_rows - 1);
  scrollok(stdscr, TRUE);
  wscrl(stdscr, k);
  scrollok(stdscr, FALSE);
  wsetscrreg(stdscr, 0, LINES - 1);
  std::memmove(&shadow_[0], &shadow_[k * shown_columns], sizeof(Cell) * shown_columns * (shown_rows - k));
  for (int row = shown_rows - k + 1; row <= shown_rows; ++row) row_shown_[row - 1] = false;
}

void CursesDisplay::render(Screen& screen, bool cursor_visible) {
  if (finished_ || suspended_) return;
  cursor_visible_ = cursor_visible;
  cursor_row_ = screen.row();
  cursor_column_ = screen.column();
  const std::uint64_t scrolls = screen.scroll_count();
  const std::uint64_t new_scrolls = scrolls_known_ ? scrolls - scrolls_ : shown_rows;
  scrolls_ = scrolls;
  scrolls_known_ = true;

  tick(Clock::now());
  if (!can_show()) {
    if (!too_small_) {
      show_enlarge_request();
      draw_note();
    }
    copy_to_shadow(screen);
    present();
    return;
  }
  if (too_small_) {
    // Large enough again: everything anew.
    too_small_ = false;
    werase(stdscr);
    row_shown_.fill(false);
    draw_note();
  }
  scroll_shown_rows(new_scrolls);

  for (int row = 1; row <= shown_rows; ++row) {
    const bool covered = note_.covers(row);
    const bool shown = row_shown_[row - 1];
    for (int column = 1; column <= shown_columns; ++column) {
      const Cell& cell = screen.at(row, column);
      Cell& known = shadow_at(row, column);
      if (shown && cell == known) continue;
      known = cell;
      if (!covered) draw_cell(row, column, cell);
    }
    if (!covered) row_shown_[row - 1] = true;
  }
  present();
}

void CursesDisplay::draw_note() {
  const int line = note_.line();
  if (line < 0 || line >= LINES) return;
  wmove(stdscr, line, 0);
  wclrtoeol(stdscr);
  if (colour_) {
    wattr_set(stdscr, A_NORMAL, reverse_pair, nullptr);
  } else {
    wattr_set(stdscr, A_REVERSE, 0, nullptr);
  }
  // Short of the last column, so that the bottom right corner is not written.
  const std::wstring& text = note_.text();
  const int room = std::max(0, COLS - 1);
  waddnwstr(stdscr, text.c_str(), std::min<int>(room, static_cast<int>(text.size())));
  wattr_set(stdscr, A_NORMAL, 0, nullptr);
  if (note_.over_screen() && line < shown_rows) row_shown_[line] = false;
}

// What the terminal shows where a note stood on `line`.
void CursesDisplay::take_note_away(int line, bool over) {
  if (too_small_) {
    show_enlarge_request();
  } else if (over && line < shown_rows) {
    draw_row(line + 1);
  } else if (line < LINES) {
    wmove(stdscr, line, 0);
    wclrtoeol(stdscr);
  }
}

CursesDisplay::Clock::time_point CursesDisplay::note_until() const {
  return note_.shown() ? note_.until() : Clock::time_point::max();
}

void CursesDisplay::tick(Clock::time_point now) {
  const int line = note_.line();
  const bool over = note_.over_screen();
  if (!note_.expire(now) || suspended_ || finished_) return;
  take_note_away(line, over);
  if (note_.shown()) draw_note();  // the lasting note a short one stood over
  present();
}

void CursesDisplay::short_note(std::string_view message) { put_note(message, false); }

void CursesDisplay::lasting_note(std::string_view message) {
  if (!message.empty()) {
    put_note(message, true);
    return;
  }
  if (note_.shown() && !note_.lasting()) {
    note_.forget_beneath();  // a short note stands over it: it stays its time
    return;
  }
  if (!note_.shown()) {
    note_.clear();  // also one out of sight
    return;
  }
  const int line = note_.line();
  const bool over = note_.over_screen();
  note_.clear();
  if (finished_ || suspended_) return;
  take_note_away(line, over);
  present();
}

void CursesDisplay::put_note(std::string_view message, bool lasting) {
  if (finished_) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
    return;
  }
  const int old_line = note_.line();
  const bool was_over = note_.over_screen();
  note_.show(widen(message), lasting, LINES, Clock::now());
  if (suspended_) return;  // shown when the terminal comes back
  if (was_over && old_line != note_.line() && old_line < shown_rows && !too_small_) {
    draw_row(old_line + 1);
  }
  draw_note();
  present();
}

}  // namespace console
