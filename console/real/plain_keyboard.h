#pragma once
// The keyboard where standard input or output is no terminal: keys are the
// bytes of standard input in the locale's encoding. The end of a file or
// pipe means no more keys (a hangup once the program waits for one); the
// end of a terminal means it is gone.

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

  bool input_is_terminal_ = false;
  bool lost_ = false;   // the terminal is gone
  bool ended_ = false;  // input from a file or pipe is used up
  std::string pending_;  // bytes not yet decoded
  std::mbstate_t state_{};
  bool after_cr_ = false;
};

}  // namespace console
