#pragma once
// The keyboard through curses: function keys decoded, a hangup as soon as
// a termination signal came or the terminal is gone. A resize is handled
// (everything redrawn) before it is reported; a continue after a stop is
// handled by the display (CursesDisplay::continued) and not reported. While the terminal is too
// small to show the screen, keys are dropped unseen, so that nothing is
// answered blind; F10 and Ctrl-C are held until it can (SmallWindowKeys).
// The editing and function keys are known in their common forms beside the
// one of the terminal's description, and no other escape sequence's
// characters come as text (see EscapeSequences). Escape followed by 0 is
// F10 (see EscapeThenZero). Waiting takes no processor time: a wait
// without a time limit sleeps until a key, a resize, a termination signal
// or the end of a note.

#include <deque>

#include "console/platform.h"
#include "console/real/io/input_wait.h"
#include "console/real/terminal/escape_sequences.h"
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
  // The next key from curses through the escape sequences, the resize
  // handled and the small window's rule applied; nothing when no key is
  // waiting.
  std::optional<KeyEvent> take_key();
  // No key was waiting: what the escape sequences held until then.
  std::optional<KeyEvent> after_pause();
  // The next decoded key the small window lets pass.
  std::optional<KeyEvent> pass_decoded();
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
  EscapeSequences sequences_;
  std::deque<KeyEvent> decoded_;  // keys through the escape sequences, not yet passed on
  EscapeThenZero escape_;
  std::deque<KeyEvent> ready_;  // keys decoded and not yet returned
};

}  // namespace console
