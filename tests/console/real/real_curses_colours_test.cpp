// The colours of the curses display as the terminal shows them: the display
// drives a pseudo-terminal as its standard output, and curses's own picture
// of that terminal (curscr) tells which colours and which video each kind
// of cell was given.

#include <gtest/gtest.h>

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <pty.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "console/real/terminal/curses_display.h"
#include "testkit/scoped_settings.h"

namespace console {
namespace {

using testkit::ScopedVariable;
using testkit::StandardInputFrom;

// A pseudo-terminal of 80 x 25 as standard output (and input) for the
// scope; what is written to it is read away, so that curses never waits.
class PseudoTerminalOutput {
 public:
  PseudoTerminalOutput() {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    if (::openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) return;
    reader_ = std::thread([fd = master_] {
      char buffer[4096];
      for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0 || (n < 0 && errno == EINTR)) continue;
        return;  // EIO once the terminal's side is closed
      }
    });
    std::fflush(stdout);
    saved_output_ = ::dup(STDOUT_FILENO);
    ::dup2(slave_, STDOUT_FILENO);
    input_.emplace(slave_);
  }
  ~PseudoTerminalOutput() {
    if (master_ < 0) return;
    std::fflush(stdout);
    input_.reset();
    ::dup2(saved_output_, STDOUT_FILENO);
    ::close(saved_output_);
    ::close(slave_);
    reader_.join();
    ::close(master_);
  }
  PseudoTerminalOutput(const PseudoTerminalOutput&) = delete;
  PseudoTerminalOutput& operator=(const PseudoTerminalOutput&) = delete;

  bool opened() const { return master_ >= 0; }

 private:
  int master_ = -1, slave_ = -1, saved_output_ = -1;
  std::thread reader_;
  std::optional<StandardInputFrom> input_;
};

// Curses keeps handlers of these once it has had a terminal; the test
// process gets its own back.
class SavedSignalHandlers {
 public:
  SavedSignalHandlers() {
    for (std::size_t i = 0; i < std::size(signals_); ++i) ::sigaction(signals_[i], nullptr, &saved_[i]);
  }
  ~SavedSignalHandlers() {
    for (std::size_t i = 0; i < std::size(signals_); ++i) ::sigaction(signals_[i], &saved_[i], nullptr);
  }
  SavedSignalHandlers(const SavedSignalHandlers&) = delete;
  SavedSignalHandlers& operator=(const SavedSignalHandlers&) = delete;

 private:
  static constexpr int signals_[] = {SIGINT, SIGQUIT, SIGTERM, SIGTSTP, SIGWINCH, SIGHUP};
  struct sigaction saved_[std::size(signals_)]{};
};

// How the terminal shows a cell (row and column from 1).
struct Look {
  short foreground = -1, background = -1;  // -1: the terminal's own
  bool reverse_video = false;
  bool operator==(const Look&) const = default;
};

void PrintTo(const Look& look, std::ostream* out) {
  *out << look.foreground << " on " << look.background << (look.reverse_video ? ", reverse video" : "");
}

Look shown_at(int row, int column) {
  cchar_t cell{};
  mvwin_wch(curscr, row - 1, column - 1, &cell);
  wchar_t text[CCHARW_MAX + 1] = {};
  attr_t attributes = 0;
  short pair = 0;
  getcchar(&cell, text, &attributes, &pair, nullptr);
  Look look;
  look.reverse_video = (attributes & A_REVERSE) != 0;
  if (pair != 0) pair_content(pair, &look.foreground, &look.background);
  return look;
}

// The cells of each kind on a screen drawn by the display, and how the
// terminal showed them; gathered while the pseudo-terminal is standard
// output, where the test's own reports must not go.
struct Shown {
  const char* what;
  bool reverse;
  Look look;
};

std::vector<Shown> cells_shown() {
  const SavedSignalHandlers handlers;
  const PseudoTerminalOutput output;
  if (!output.opened()) return {};
  CursesDisplay display;
  const std::string box = {glyph_top_left, glyph_horizontal, glyph_top_right};
  Screen screen;
  screen.locate(1, 1);
  screen.put_text("NORMAL " + box);
  screen.locate(3, 5);
  screen.set_attribute(reverse_colours);
  screen.put_text(" REVERSE " + box);
  screen.set_attribute(normal_colours);
  display.render(screen, false);
  display.lasting_note("A NOTE ON ROW 25");
  std::vector<Shown> shown = {
      {"normal text", false, shown_at(1, 1)},
      {"a blank cell", false, shown_at(12, 40)},
      {"a box corner", false, shown_at(1, 8)},
      {"a box line", false, shown_at(1, 9)},
      {"reverse text", true, shown_at(3, 6)},
      {"a reverse blank", true, shown_at(3, 5)},
      {"a box corner in reverse", true, shown_at(3, 14)},
      {"a box line in reverse", true, shown_at(3, 15)},
      {"the note on row 25", true, shown_at(25, 1)},
      {"the note's last character", true, shown_at(25, 16)},
  };
  display.finish(screen);
  return shown;
}

// Light grey on black (7 on 0) and black on light grey where the terminal
// has colours and NO_COLOR does not ask for its own; else the terminal's
// colours, and reverse video for what is reverse.
TEST(CursesDisplay, NormalAndReverseCellsNotesAndBoxesInTheirColours) {
  const Look normal{COLOR_WHITE, COLOR_BLACK, false};
  const Look reverse{COLOR_BLACK, COLOR_WHITE, false};
  const Look own{-1, -1, false};
  const Look own_reversed{-1, -1, true};
  struct Case {
    const char* what;
    const char* terminal;
    std::optional<std::string> no_colour;
    bool colours;
  } cases[] = {
      {"a colour terminal", "xterm-256color", std::nullopt, true},
      {"NO_COLOR empty", "xterm-256color", "", true},
      {"NO_COLOR set", "xterm-256color", "1", false},
      {"a terminal without colours", "vt100", std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ScopedVariable terminal("TERM", c.terminal);
    const ScopedVariable no_colour("NO_COLOR", c.no_colour);
    const std::vector<Shown> shown = cells_shown();
    if (shown.empty()) GTEST_SKIP() << "no pseudo-terminal here";
    for (const Shown& cell : shown) {
      const Look expected = cell.reverse ? (c.colours ? reverse : own_reversed) : (c.colours ? normal : own);
      EXPECT_EQ(cell.look, expected) << cell.what;
    }
  }
}

}  // namespace
}  // namespace console
