#include "console/real/terminal/curses_display.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "console/real/io/cell_style.h"
#include "console/real/io/locale_info.h"
#include "console/real/process/signals.h"
#include "console/real/terminal/terminfo.h"

// Taking the terminal, handing it to another program and back, and giving
// it back for good with the last screen written out.

namespace console {
namespace {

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
  return 0;
}

// NO_COLOR set and not empty (no-color.org) asks for the terminal's own
// colours: the reverse cells are then reverse video, as on a terminal
// without colours.
bool colours_wanted() {
  const char* no_colour = std::getenv("NO_COLOR");
  return no_colour == nullptr || *no_colour == '\0';
}

// The modes that the program's keys and output depend on.
bool same_modes(const struct termios& a, const struct termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
         std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

}  // namespace

CursesDisplay::CursesDisplay() : glyphs_(locale_is_utf8()) {
  shadow_.fill(Cell{});
  // Curses sets the modes of the terminal it writes to.
  ::tcgetattr(STDOUT_FILENO, &shell_modes_);
  // The window size from the terminal: LINES and COLUMNS in the
  // environment would fix it for good and stop resizing from working.
  ::unsetenv("LINES");
  ::unsetenv("COLUMNS");
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) {
    // Curses leaves no reason. Its description of the terminal cannot be
    // read where the process has used up its open files (ulimit -n), or
    // the system its own: a descriptor opened now tells.
    if (const int error = descriptor_shortage(); error != 0) {
      throw std::runtime_error(std::string("the terminal cannot be set up: ") + std::strerror(error));
    }
    throw std::runtime_error("the terminal cannot be driven full screen");
  }
  set_term(screen);
  idlok(stdscr, TRUE);
  scrollok(stdscr, FALSE);
  if (colours_wanted() && has_colors() && start_color() == OK) {
    colour_ = init_pair(normal_pair, COLOR_WHITE, COLOR_BLACK) == OK &&
              init_pair(reverse_pair, COLOR_BLACK, COLOR_WHITE) == OK;
  }
  build_glyphs();
  build_dump_style();
  arm_crash();
  set_cursor(0);
  werase(stdscr);
  wnoutrefresh(stdscr);
  doupdate();
}

CursesDisplay::~CursesDisplay() { restore(); }

// Box glyphs that the locale cannot encode take the terminal's line
// characters (which curses knows only once the terminal is set up).
void CursesDisplay::build_glyphs() {
  const bool can_switch = !capability("smacs").empty() && !capability("rmacs").empty();
  for (BoxPart part : {BoxPart::horizontal, BoxPart::vertical, BoxPart::top_left, BoxPart::top_right,
                       BoxPart::bottom_left, BoxPart::bottom_right, BoxPart::tee_left, BoxPart::tee_right,
                       BoxPart::tee_top, BoxPart::tee_bottom, BoxPart::cross, BoxPart::block, BoxPart::shade}) {
    const chtype c = line_character(part);
    const bool alternate = (c & A_ALTCHARSET) != 0;
    if (alternate && !can_switch) continue;  // keep the ASCII stand-in
    glyphs_.use_line_drawing(part, static_cast<char>(c & A_CHARTEXT), alternate);
  }
}

// How the screen is written as text once curses has let go: with the
// terminal's reverse video and line characters.
void CursesDisplay::build_dump_style() {
  dump_style_.reverse = capability("rev");
  dump_style_.plain = capability("sgr0");
  dump_style_.lines_on = capability("smacs");
  dump_style_.lines_off = capability("rmacs");
  if (capability("smcup").empty()) {
    // No alternate screen: the screen is still there. Write it over itself
    // from the top, so that it is exactly the model, and clear below it.
    dump_style_.start = capability("home");
    dump_style_.line_end = capability("el") + "\n";
    dump_style_.finish = capability("ed");
  }
}

// What a crash handler puts back: the modes of the shell, and the strings
// that leave the alternate screen, show the cursor and end reverse video;
// then the screen as at a normal end.
void CursesDisplay::arm_crash() {
  const std::string sequence = capability("sgr0") + capability("cnorm") + capability("rmkx") + capability("rmcup");
  arm_crash_restore(STDOUT_FILENO, shell_modes_, STDOUT_FILENO, sequence.data(), sequence.size());
  arm_crash_screen(shadow_.data(), &cursor_row_, glyphs_, dump_style_);
}

void CursesDisplay::suspend() {
  if (suspended_ || finished_) return;
  disarm_crash_restore();
  def_prog_mode();
  endwin();
  // The other program starts below the screen as it was, as it would on
  // the console itself (the text above its prompt is often meant for it).
  write_out(last_screen());
  suspended_ = true;
}

void CursesDisplay::resume(Screen& screen) {
  if (!suspended_ || finished_) return;
  take_back();
  render(screen, cursor_visible_);
}

// After endwin: the program's modes and the screen's state again, nothing
// of it taken as shown; the caller draws.
void CursesDisplay::take_back() {
  suspended_ = false;
  // The terminal may have changed size while it was away.
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0 &&
      (size.ws_row != LINES || size.ws_col != COLS)) {
    resize_term(size.ws_row, size.ws_col);
  }
  reset_prog_mode();
  arm_crash();
  cursor_state_ = -1;  // the child may have changed it
  clearok(curscr, TRUE);
  werase(stdscr);
  row_shown_.fill(false);
  too_small_ = false;
  note_.place(LINES, Clock::now());
  if (note_.shown()) draw_note();
}

void CursesDisplay::keep_program_modes() { program_modes_known_ = ::tcgetattr(STDOUT_FILENO, &program_modes_) == 0; }

void CursesDisplay::continued() {
  if (suspended_ || finished_ || !program_modes_known_) return;
  struct termios now {};
  if (::tcgetattr(STDOUT_FILENO, &now) != 0 || same_modes(now, program_modes_)) return;
  // Setting the modes as they are changes nothing, but from the background
  // it stops the job until it is in the foreground again: nothing is
  // written before then.
  ::tcsetattr(STDOUT_FILENO, TCSANOW, &now);
  // Whatever the terminal was left in, curses takes it as it takes it back
  // from another program.
  endwin();
  take_back();
  repaint();
}

void CursesDisplay::finish(const Screen& screen) {
  if (finished_) return;
  finished_ = true;
  if (!suspended_) endwin();
  disarm_crash_restore();
  disarm_crash_screen();
  write_out(screen);
  for (const std::string& message : after_end_) {
    std::fprintf(stderr, "%s\n", message.c_str());
  }
  std::fflush(stderr);
}

void CursesDisplay::after_end(std::string_view message) {
  if (finished_) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
    std::fflush(stderr);
    return;
  }
  after_end_.emplace_back(message);
}

void CursesDisplay::restore() {
  if (!finished_) finish(last_screen());
}

// The model as last rendered.
Screen CursesDisplay::last_screen() const {
  Screen last;
  for (int row = 1; row <= shown_rows; ++row) {
    for (int column = 1; column <= shown_columns; ++column) {
      last.set_cell(row, column, shadow_[(row - 1) * shown_columns + (column - 1)]);
    }
  }
  last.locate(cursor_row_, cursor_column_);
  return last;
}

// After curses has given the terminal back: the screen as text, so that it
// stays in view with whatever comes next below it.
void CursesDisplay::write_out(const Screen& screen) const {
  const std::string text = screen_as_text(screen, glyphs_, dump_style_);
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

}  // namespace console
