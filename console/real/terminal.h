#pragma once
// The terminal: display and keyboard of the real programs, through curses
// in a wide-character (UTF-8) locale. Where standard input and output are
// not both a terminal it works without curses: keys are read as plain bytes
// and the last screen is written out as text at the end.

#include <chrono>
#include <memory>
#include <optional>
#include <string_view>

#include "console/platform.h"
#include "console/screen.h"

namespace console {

class Terminal : public Display, public Keyboard {
 public:
  // Sets the locale from the environment and takes the terminal: raw keys
  // (Ctrl-C, Ctrl-P and Ctrl-Z arrive as characters), no echo, function
  // keys decoded. Install the signal handlers first.
  Terminal();
  ~Terminal() override;
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Display: rows 1 to 24 of the model at the top left of the terminal;
  // only what changed is drawn. A terminal smaller than 80 x 24 shows a
  // request to enlarge it instead.
  void render(Screen& screen, bool cursor_visible) override;
  // A note on row 25 of the terminal, or for a few seconds over the last
  // row where the terminal has only 24.
  void notify(std::string_view message) override;
  // The same note without an end of its own where it stands below the
  // screen; an empty message takes it away.
  void lasting_note(std::string_view message) override;
  void suspend() override;
  void resume(Screen& screen) override;
  // Gives the terminal back and writes the last screen out as text, so
  // that it stays visible above the prompt. Only the first call counts.
  void finish(const Screen& screen) override;

  // Keyboard: a hangup as soon as a termination signal came or the
  // terminal is gone. A resize is handled (everything redrawn) before it is
  // reported.
  std::optional<KeyEvent> read(std::chrono::milliseconds timeout) override;

  // finish() with the screen as last drawn, for ways out that have no
  // screen at hand (an exception escaping the program). Idempotent too.
  void restore();

  // True when the terminal is driven through curses.
  bool full_screen() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace console
