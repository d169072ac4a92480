#pragma once
// The keyboard of plain mode, where standard input or output is no
// terminal: the characters of standard input in the locale's encoding, a
// line end as Enter, no special keys (no F10, no Ctrl-Break, no Ctrl-P).
// Input is read only while the program waits for it; the end of the input
// is reported as such, and only a read error as a lost terminal.

#include <cwchar>
#include <string>

#include "console/platform.h"

namespace console {

class PlainKeyboard final : public Keyboard {
 public:
  PlainKeyboard();
  std::optional<KeyEvent> read(std::chrono::milliseconds timeout) override;

 private:
  std::optional<KeyEvent> take_key();

  bool lost_ = false;   // the terminal is gone
  bool ended_ = false;  // input from a file or pipe is used up
  std::string pending_;  // bytes not yet decoded
  std::mbstate_t state_{};
  bool after_cr_ = false;
};

}  // namespace console
