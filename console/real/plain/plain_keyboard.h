#pragma once
// The keyboard of plain mode, where standard input or output is no
// terminal: the characters of standard input in the locale's encoding, a
// line end as Enter, no special keys (no F10, no Ctrl-Break, no Ctrl-P).
// Input is read only while the program waits for it, one byte at a time, so
// that nothing past the line a prompt takes is read: a program started
// meanwhile (the command interpreter) gets exactly the rest of the input.
// The end of the input (a file used up, a pipe whose writer has closed,
// after a pause too) is reported as such; only a read error counts as a
// lost terminal.

#include <unistd.h>

#include <cwchar>

#include "console/platform.h"
#include "console/real/terminal/input_wait.h"

namespace console {

class PlainKeyboard final : public Keyboard {
 public:
  // Its waits also end when a descriptor of `beside` is readable.
  explicit PlainKeyboard(int fd = STDIN_FILENO, const InputWatch& beside = InputWatch::none());
  std::optional<KeyEvent> read(std::chrono::milliseconds timeout) override;

 private:
  std::optional<KeyEvent> take_key();

  int fd_;
  const InputWatch& beside_;
  bool lost_ = false;   // the input reports an error
  bool ended_ = false;  // the input has no more to give
  std::mbstate_t state_{};
  bool after_cr_ = false;
};

}  // namespace console
