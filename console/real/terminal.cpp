#include "console/real/terminal.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

#include "console/real/cell_style.h"
#include "console/real/key_decoding.h"
#include "console/real/screen_dump.h"
#include "console/real/signals.h"

namespace console {
namespace {

using SteadyClock = std::chrono::steady_clock;
using Kind = KeyEvent::Kind;

constexpr int shown_rows = Screen::scroll_rows;  // row 25 of the model is never shown
constexpr int shown_columns = Screen::columns;
constexpr short normal_pair = 1;
constexpr short reverse_pair = 2;
constexpr auto note_time_below = std::chrono::seconds(8);
constexpr auto note_time_over = std::chrono::seconds(4);
constexpr int escape_delay_ms = 25;
const char* const enlarge_request = "Please enlarge the terminal to at least 80 x 24";

// A terminal capability string, ready to be written out (without the
// padding marks "$<5>" that only tputs understands); empty when the
// terminal has none.
std::string capability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  std::string text;
  for (const char* p = value; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = std::strchr(p, '>');
      if (end != nullptr) {
        p = end;
        continue;
      }
    }
    text += *p;
  }
  return text;
}

bool locale_is_utf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr &&
         (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

chtype line_character(BoxPart part) {
  switch (part) {
    case BoxPart::horizontal: return ACS_HLINE;
    case BoxPart::vertical: return ACS_VLINE;
    case BoxPart::top_left: return ACS_ULCORNER;
    case BoxPart::top_right: return ACS_URCORNER;
    case BoxPart::bottom_left: return ACS_LLCORNER;
    case BoxPart::bottom_right: return ACS_LRCORNER;
    case BoxPart::tee_left: return ACS_LTEE;
    case BoxPart::tee_right: return ACS_RTEE;
    case BoxPart::tee_top: return ACS_TTEE;
    case BoxPart::tee_bottom: return ACS_BTEE;
    case BoxPart::cross: return ACS_PLUS;
    case BoxPart::block: return ACS_BLOCK;
    case BoxPart::shade: return ACS_CKBOARD;
    case BoxPart::none: break;
  }
  return '?';
}

// Whether the locale's character set has the character.
bool locale_can_show(char32_t c) {
  if (c < 0x80) return true;
  char bytes[MB_LEN_MAX];
  std::mbstate_t state{};
  return std::wcrtomb(bytes, static_cast<wchar_t>(c), &state) != static_cast<std::size_t>(-1);
}

}  // namespace

struct Terminal::State {
  bool curses = false;  // the terminal is driven through curses
  SCREEN* screen = nullptr;
  bool suspended = false;
  bool finished = false;
  bool utf8 = false;
  bool colour = false;

  // How each glyph is shown: a wide character, or (where the locale has no
  // form for it) a curses line character or ASCII stand-in.
  std::array<wchar_t, 256> wide{};
  std::array<chtype, 256> narrow{};

  // The model as the terminal knows it, and which rows the terminal shows
  // as they are here.
  std::array<Cell, shown_rows * shown_columns> shadow{};
  std::array<bool, shown_rows> row_shown{};
  std::uint64_t scrolls = 0;
  bool scrolls_known = false;
  int cursor_row = 1;
  int cursor_column = 1;
  bool cursor_visible = false;
  int cursor_state = -1;  // what curs_set last got
  bool too_small = false;

  // The note of notify(): the terminal line it is on (-1: none).
  std::wstring note;
  int note_line = -1;
  bool note_over_screen = false;
  SteadyClock::time_point note_until{};

  // Keyboard.
  bool input_ready = false;  // poll saw input (or an end) on standard input
  int empty_wakeups = 0;
  bool input_is_terminal = false;
  bool input_lost = false;   // the terminal is gone
  bool input_ended = false;  // input from a file or pipe is used up
  std::string raw_input;  // without curses: bytes not yet decoded
  std::mbstate_t input_state{};
  bool after_cr = false;

  struct termios shell_modes {};

  Cell& shadow_at(int row, int column) {
    return shadow[(row - 1) * shown_columns + (column - 1)];
  }

  bool fits() const { return LINES >= shown_rows && COLS >= shown_columns; }
  bool note_covers(int row) const {
    return note_line >= 0 && note_over_screen && note_line == row - 1;
  }

  void start();
  void build_glyphs();
  void arm_crash();
  void draw_cell(int row, int column, const Cell& cell);
  void draw_row(int row);
  void show_enlarge_request();
  void set_cursor(int state);
  void present();
  void repaint();
  void place_note();
  void draw_note();
  bool expire_note(SteadyClock::time_point now);
  void show_note(std::string_view message, bool lasting);
  void clear_note();
  void invalidate() { row_shown.fill(false); }
  Screen last_screen() const;
  void write_out(const Screen& screen) const;

  // A terminal that reads as ended has hung up; a file or pipe has only
  // no more keys, which matters once the program waits for one.
  void end_of_input() { (input_is_terminal ? input_lost : input_ended) = true; }
  std::optional<KeyEvent> take_curses_key();
  std::optional<KeyEvent> take_plain_key();
};

void Terminal::State::start() {
  std::setlocale(LC_ALL, "");
  utf8 = locale_is_utf8();
  shadow.fill(Cell{});
  input_is_terminal = ::isatty(STDIN_FILENO);
  if (!::isatty(STDOUT_FILENO)) return;  // nothing to draw on: plain mode
  // Curses sets the modes of the terminal it writes to.
  ::tcgetattr(STDOUT_FILENO, &shell_modes);

  // The window size from the terminal: LINES and COLUMNS in the
  // environment would fix it for good and stop resizing from working.
  ::unsetenv("LINES");
  ::unsetenv("COLUMNS");
  screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) return;
  set_term(screen);
  curses = true;

  raw();     // Ctrl-C, Ctrl-P, Ctrl-Z, Ctrl-S are characters; no signals from keys
  noecho();
  nonl();
  meta(stdscr, TRUE);
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);  // waiting is done with poll, so that signals end it
  intrflush(stdscr, FALSE);
  idlok(stdscr, TRUE);
  scrollok(stdscr, FALSE);
  set_escdelay(escape_delay_ms);

  if (has_colors() && start_color() == OK) {
    colour = init_pair(normal_pair, COLOR_WHITE, COLOR_BLACK) == OK &&
             init_pair(reverse_pair, COLOR_BLACK, COLOR_WHITE) == OK;
  }
  build_glyphs();
  arm_crash();
  set_cursor(0);
  werase(stdscr);
  wnoutrefresh(stdscr);
  doupdate();
}

void Terminal::State::build_glyphs() {
  for (int glyph = 0; glyph < 256; ++glyph) {
    const auto g = static_cast<std::uint8_t>(glyph);
    const char32_t c = display_character(g);
    if (utf8 || locale_can_show(c)) {
      wide[glyph] = static_cast<wchar_t>(c);
    } else {
      wide[glyph] = 0;
      const BoxPart part = box_part(g);
      narrow[glyph] = part == BoxPart::none ? static_cast<chtype>(ascii_fallback(g))
                                            : line_character(part);
    }
  }
}

// What a crash handler puts back: the modes of the shell, and the strings
// that leave the alternate screen, show the cursor and end reverse video.
void Terminal::State::arm_crash() {
  const std::string sequence = capability("sgr0") + capability("cnorm") + capability("rmkx") +
                               capability("rmcup");
  arm_crash_restore(STDOUT_FILENO, shell_modes, STDOUT_FILENO, sequence.data(), sequence.size());
  arm_crash_screen(shadow.data(), shown_rows, shown_columns, utf8);
}

void Terminal::State::draw_cell(int row, int column, const Cell& cell) {
  const bool reverse = is_reverse(cell.attribute);
  attr_t attributes = A_NORMAL;
  short pair = 0;
  if (colour) {
    pair = reverse ? reverse_pair : normal_pair;
  } else if (reverse) {
    attributes = A_REVERSE;
  }
  if (const wchar_t w = wide[cell.glyph]; w != 0) {
    const wchar_t text[2] = {w, L'\0'};
    cchar_t shown;
    setcchar(&shown, text, attributes, pair, nullptr);
    mvwadd_wch(stdscr, row - 1, column - 1, &shown);
  } else {
    mvwaddch(stdscr, row - 1, column - 1, narrow[cell.glyph] | attributes | COLOR_PAIR(pair));
  }
}

void Terminal::State::draw_row(int row) {
  for (int column = 1; column <= shown_columns; ++column) draw_cell(row, column, shadow_at(row, column));
  row_shown[row - 1] = true;
}

void Terminal::State::show_enlarge_request() {
  werase(stdscr);
  mvwaddstr(stdscr, 0, 0, enlarge_request);
  const std::string size = "(it is " + std::to_string(COLS) + " x " + std::to_string(LINES) + " now)";
  if (LINES > 2) mvwaddstr(stdscr, 2, 0, size.c_str());
  too_small = true;
  invalidate();
}

void Terminal::State::set_cursor(int state) {
  if (cursor_state == state) return;
  curs_set(state);
  cursor_state = state;
}

// The cursor where the model has it (or hidden), then one update.
void Terminal::State::present() {
  const bool show = cursor_visible && !too_small && cursor_row <= LINES &&
                    cursor_column <= COLS && !note_covers(cursor_row);
  if (show) {
    wmove(stdscr, cursor_row - 1, cursor_column - 1);
  } else {
    set_cursor(0);
  }
  wnoutrefresh(stdscr);
  doupdate();
  if (show) set_cursor(1);
}

// Everything again from the shadow: after a resize, or when the terminal
// comes back.
void Terminal::State::repaint() {
  if (!curses || suspended || finished) return;
  werase(stdscr);
  if (!fits()) {
    show_enlarge_request();
  } else {
    too_small = false;
    invalidate();
    for (int row = 1; row <= shown_rows; ++row) {
      if (!note_covers(row)) draw_row(row);
    }
  }
  if (note_line >= 0) draw_note();
  present();
}

void Terminal::State::place_note() {
  if (LINES > shown_rows) {
    note_line = shown_rows;  // row 25 of the terminal, below the screen
    note_over_screen = false;
  } else {
    note_line = LINES - 1;
    note_over_screen = true;
  }
}

void Terminal::State::draw_note() {
  if (note_line < 0 || note_line >= LINES) return;
  wmove(stdscr, note_line, 0);
  wclrtoeol(stdscr);
  if (colour) {
    wattr_set(stdscr, A_NORMAL, reverse_pair, nullptr);
  } else {
    wattr_set(stdscr, A_REVERSE, 0, nullptr);
  }
  // Short of the last column, so that the bottom right corner is not written.
  const int room = std::max(0, COLS - 1);
  waddnwstr(stdscr, note.c_str(), std::min<int>(room, static_cast<int>(note.size())));
  wattr_set(stdscr, A_NORMAL, 0, nullptr);
  if (note_over_screen && note_line < shown_rows) row_shown[note_line] = false;
}

// Takes the note away once its time is up; true when something changed.
bool Terminal::State::expire_note(SteadyClock::time_point now) {
  if (note_line < 0 || now < note_until) return false;
  const int line = note_line;
  const bool over = note_over_screen;
  note_line = -1;
  note.clear();
  if (too_small) {
    show_enlarge_request();
  } else if (over && line < shown_rows) {
    draw_row(line + 1);
  } else if (line < LINES) {
    wmove(stdscr, line, 0);
    wclrtoeol(stdscr);
  }
  return true;
}

// The model as last rendered.
Screen Terminal::State::last_screen() const {
  Screen last;
  for (int row = 1; row <= shown_rows; ++row) {
    for (int column = 1; column <= shown_columns; ++column) {
      last.set_cell(row, column, shadow[(row - 1) * shown_columns + (column - 1)]);
    }
  }
  last.locate(cursor_row, cursor_column);
  return last;
}

// After curses has given the terminal back: the screen as plain text, so
// that it stays in view with whatever comes next below it.
void Terminal::State::write_out(const Screen& screen) const {
  DumpStyle style;
  style.utf8 = utf8;
  std::string text;
  if (curses) {
    const std::string reverse_on = capability("rev");
    const std::string reverse_off = capability("sgr0");
    if (!reverse_on.empty() && !reverse_off.empty()) {
      style.reverse_on = reverse_on;
      style.reverse_off = reverse_off;
    }
    if (capability("smcup").empty()) {
      // No alternate screen: the screen is still there. Write it over
      // itself from the top, so that it is exactly the model, and clear
      // below it.
      text += capability("home");
      style.line_end = capability("el") + "\n";
      text += screen_as_text(screen, style);
      text += capability("ed");
    } else {
      text = screen_as_text(screen, style);
    }
  } else {
    text = screen_as_text(screen, style);
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

std::optional<KeyEvent> Terminal::State::take_curses_key() {
  for (int tries = 0; tries < 64; ++tries) {
    wint_t value = 0;
    const int status = wget_wch(stdscr, &value);
    if (status == ERR) {
      // Input was announced but none came: the end of the input (a lost
      // terminal reads as an endless end of file).
      if (input_ready && ++empty_wakeups >= 3) end_of_input();
      input_ready = false;
      return std::nullopt;
    }
    input_ready = false;
    empty_wakeups = 0;
    const auto event = decode_key(status == KEY_CODE_YES, static_cast<std::uint32_t>(value));
    if (!event) continue;
    if (event->kind == Kind::resize) {
      // What the terminal shows after a resize is its own business: draw
      // everything anew.
      clearok(curscr, TRUE);
      if (note_line >= 0) place_note();
      repaint();
    }
    return event;
  }
  return std::nullopt;
}

std::optional<KeyEvent> Terminal::State::take_plain_key() {
  for (;;) {
    if (raw_input.empty()) {
      if (input_lost || input_ended) return std::nullopt;
      pollfd input{STDIN_FILENO, POLLIN, 0};
      if (::poll(&input, 1, 0) <= 0) return std::nullopt;
      char bytes[256];
      const ssize_t n = ::read(STDIN_FILENO, bytes, sizeof bytes);
      if (n == 0) end_of_input();
      if (n < 0 && errno != EINTR && errno != EAGAIN) input_lost = true;
      if (n <= 0) return std::nullopt;
      raw_input.assign(bytes, static_cast<std::size_t>(n));
    }
    const char byte = raw_input.front();
    raw_input.erase(0, 1);
    wchar_t c = 0;
    const std::size_t used = std::mbrtowc(&c, &byte, 1, &input_state);
    if (used == static_cast<std::size_t>(-2)) continue;  // more bytes to come
    if (used == static_cast<std::size_t>(-1)) {
      input_state = std::mbstate_t{};
      continue;
    }
    // A line end written as CR LF is one Enter.
    const bool was_cr = after_cr;
    after_cr = c == L'\r';
    if (c == L'\n' && was_cr) continue;
    if (const auto event = decode_key(false, static_cast<std::uint32_t>(c))) return event;
  }
}

Terminal::Terminal() : state_(std::make_unique<State>()) { state_->start(); }

Terminal::~Terminal() { restore(); }

bool Terminal::full_screen() const { return state_->curses; }

void Terminal::render(Screen& screen, bool cursor_visible) {
  State& s = *state_;
  if (s.finished || s.suspended) return;
  s.cursor_visible = cursor_visible;
  s.cursor_row = screen.row();
  s.cursor_column = screen.column();
  const std::uint64_t scrolls = screen.scroll_count();
  const std::uint64_t new_scrolls = s.scrolls_known ? scrolls - s.scrolls : shown_rows;
  s.scrolls = scrolls;
  s.scrolls_known = true;

  if (!s.curses) {
    for (int row = 1; row <= shown_rows; ++row) {
      for (int column = 1; column <= shown_columns; ++column) {
        s.shadow_at(row, column) = screen.at(row, column);
      }
    }
    return;
  }

  s.expire_note(SteadyClock::now());
  if (!s.fits()) {
    if (!s.too_small) {
      s.show_enlarge_request();
      if (s.note_line >= 0) s.draw_note();
    }
    for (int row = 1; row <= shown_rows; ++row) {
      for (int column = 1; column <= shown_columns; ++column) {
        s.shadow_at(row, column) = screen.at(row, column);
      }
    }
    s.present();
    return;
  }
  if (s.too_small) {
    // Large enough again: everything anew.
    s.too_small = false;
    werase(stdscr);
    s.invalidate();
    if (s.note_line >= 0) s.draw_note();
  }

  // Rows 1 to 24 have scrolled: move what the terminal shows along with
  // them, so that only the new rows are drawn.
  bool all_shown = true;
  for (bool shown : s.row_shown) all_shown = all_shown && shown;
  if (new_scrolls > 0 && new_scrolls < static_cast<std::uint64_t>(shown_rows) && all_shown &&
      !(s.note_line >= 0 && s.note_over_screen)) {
    const int k = static_cast<int>(new_scrolls);
    wsetscrreg(stdscr, 0, shown_rows - 1);
    scrollok(stdscr, TRUE);
    wscrl(stdscr, k);
    scrollok(stdscr, FALSE);
    wsetscrreg(stdscr, 0, LINES - 1);
    std::memmove(&s.shadow[0], &s.shadow[k * shown_columns],
                 sizeof(Cell) * shown_columns * (shown_rows - k));
    for (int row = shown_rows - k + 1; row <= shown_rows; ++row) s.row_shown[row - 1] = false;
  }

  for (int row = 1; row <= shown_rows; ++row) {
    const bool covered = s.note_covers(row);
    const bool shown = s.row_shown[row - 1];
    for (int column = 1; column <= shown_columns; ++column) {
      const Cell& cell = screen.at(row, column);
      Cell& known = s.shadow_at(row, column);
      if (shown && cell == known) continue;
      known = cell;
      if (!covered) s.draw_cell(row, column, cell);
    }
    if (!covered) s.row_shown[row - 1] = true;
  }
  s.present();
}

void Terminal::notify(std::string_view message) { state_->show_note(message, false); }

void Terminal::lasting_note(std::string_view message) {
  if (message.empty()) {
    state_->clear_note();
  } else {
    state_->show_note(message, true);
  }
}

void Terminal::State::show_note(std::string_view message, bool lasting) {
  State& s = *this;
  if (!s.curses || s.finished) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
    return;
  }
  // The message as wide characters (the locale's encoding).
  std::wstring note;
  std::mbstate_t state{};
  for (std::size_t i = 0; i < message.size();) {
    wchar_t c = 0;
    const std::size_t used = std::mbrtowc(&c, message.data() + i, message.size() - i, &state);
    if (used == 0 || used > message.size() - i) {
      if (used != 0) note += L'?';
      state = std::mbstate_t{};
      ++i;
      continue;
    }
    note += c;
    i += used;
  }
  const bool was_over = s.note_line >= 0 && s.note_over_screen;
  const int old_line = s.note_line;
  s.note = note;
  s.place_note();
  s.note_until = SteadyClock::now() + (s.note_over_screen ? note_time_over : note_time_below);
  if (lasting && !s.note_over_screen) s.note_until = SteadyClock::time_point::max();
  if (s.suspended) return;  // shown when the terminal comes back
  if (was_over && old_line != s.note_line && old_line < shown_rows && !s.too_small) {
    s.draw_row(old_line + 1);
  }
  s.draw_note();
  s.present();
}

void Terminal::State::clear_note() {
  if (note_line < 0) return;
  note_until = SteadyClock::now();
  if (!curses || finished || suspended) {
    note_line = -1;
    note.clear();
    return;
  }
  if (expire_note(note_until)) present();
}

void Terminal::suspend() {
  State& s = *state_;
  if (!s.curses || s.suspended || s.finished) return;
  disarm_crash_restore();
  def_prog_mode();
  endwin();
  // The other program starts below the screen as it was, as it would on
  // the console itself (the text above its prompt is often meant for it).
  s.write_out(s.last_screen());
  s.suspended = true;
}

void Terminal::resume(Screen& screen) {
  State& s = *state_;
  if (!s.curses || !s.suspended || s.finished) return;
  s.suspended = false;
  // The terminal may have changed size while it was away.
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0 &&
      (size.ws_row != LINES || size.ws_col != COLS)) {
    resize_term(size.ws_row, size.ws_col);
  }
  reset_prog_mode();
  s.arm_crash();
  s.cursor_state = -1;  // the child may have changed it
  clearok(curscr, TRUE);
  werase(stdscr);
  s.invalidate();
  s.too_small = false;
  if (s.note_line >= 0) {
    s.place_note();
    s.draw_note();
  }
  render(screen, s.cursor_visible);
}

void Terminal::finish(const Screen& screen) {
  State& s = *state_;
  if (s.finished) return;
  s.finished = true;
  if (s.curses) {
    if (!s.suspended) endwin();
    disarm_crash_restore();
  }
  s.write_out(screen);
}

void Terminal::restore() {
  State& s = *state_;
  if (s.finished) return;
  finish(s.last_screen());
}

std::optional<KeyEvent> Terminal::read(std::chrono::milliseconds timeout) {
  State& s = *state_;
  const auto hangup = KeyEvent::of(Kind::hangup);
  if (termination_requested() || s.finished) return hangup;
  if (s.suspended) return std::nullopt;

  const bool forever = timeout.count() < 0 || timeout.count() >= INT_MAX;
  const auto deadline = forever ? SteadyClock::time_point::max() : SteadyClock::now() + timeout;
  const int wakeup = termination_wakeup_fd();
  for (;;) {
    if (auto event = s.curses ? s.take_curses_key() : s.take_plain_key()) return event;
    if (s.input_lost || termination_requested()) return hangup;
    if (s.input_ended) {
      if (timeout.count() != 0) return hangup;  // waiting for a key that cannot come
      return std::nullopt;
    }

    const auto now = SteadyClock::now();
    if (s.curses && s.expire_note(now)) s.present();
    const bool time_up = !forever && now >= deadline;

    // Wait for input (not at all when the time is up: then the poll only
    // tells whether the terminal is still there).
    auto wait = forever ? SteadyClock::duration::max() : deadline - now;
    if (s.note_line >= 0) wait = std::min(wait, s.note_until - now);
    int wait_ms = -1;
    if (time_up) {
      wait_ms = 0;
    } else if (wait != SteadyClock::duration::max()) {
      const auto ms = std::chrono::ceil<std::chrono::milliseconds>(wait).count();
      wait_ms = static_cast<int>(std::clamp<long long>(ms, 0, INT_MAX));
    }
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wakeup, POLLIN, 0}};
    const int ready = ::poll(fds, wakeup >= 0 ? 2 : 1, wait_ms);
    if (termination_requested()) return hangup;
    const short input = ready > 0 ? fds[0].revents : 0;
    if ((input & (POLLERR | POLLNVAL)) || ((input & POLLHUP) && !(input & POLLIN))) {
      return hangup;  // the terminal is gone
    }
    s.input_ready = (input & (POLLIN | POLLHUP)) != 0;
    if (time_up) return std::nullopt;
  }
}

}  // namespace console
