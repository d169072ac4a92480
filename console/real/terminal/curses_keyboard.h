#pragma once
// The keyboard through curses: function keys decoded, a hangup as soon as
// a termination signal came or the terminal is gone. A resize is handled
// (everything redrawn) before it is reported; a continue after a stop is
// handled by the display (CursesDisplay::continued) and not reported. While the terminal is too
// small to show the screen, keys are dropped unseen, so that nothing is
// answered blind; F10 and Ctrl-C are held until it can (SmallWindowKeys).
// Escape followed by 0 is F10 (see EscapeThenZero). Waiting takes no
// processor time: a wait without a time limit sleeps until a key, a resize,
// a termination signal or the end of a note.

#include <deque>

#include "console/platform.h"
#include "console/real/terminal/input_wait.h"
#include "console/real/terminal/key_decoding.h"
#include "console/real/terminal/small_window_keys.h"

namespace console {

class CursesDisplay;

class CursesKeyboard final : public Keyboard {
 public:
  // Sets the keyboard modes of the terminal that `display` has taken.
  // Its waits also end when a descriptor of `beside` is readable.
  CursesKeyboard(CursesDisplay& display, const InputWatch& beside);
  std::optional<KeyEvent> read(std::chrono::milliseconds timeout) override;

 private:
  std::optional<KeyEvent> take_key();
  // The next key with Escape then 0 made F10: from what is ready, else
  // from curses.
  std::optional<KeyEvent> next_key();

  CursesDisplay& display_;
  const InputWatch& beside_;
  ResizeSignalBlock resize_signal_;
  SmallWindowKeys small_window_;
  bool input_is_terminal_ = false;
  bool input_ready_ = false;  // the last wait saw input (or an end) on standard input
  int empty_reads_ = 0;       // input announced but none came (from a file or pipe)
  bool lost_ = false;         // the terminal is gone
  bool ended_ = false;        // input from a file or pipe is used up
  EscapeThenZero escape_;
  std::deque<KeyEvent> ready_;  // keys decoded and not yet returned
};

}  // namespace console
