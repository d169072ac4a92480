#pragma once
// The keyboard of plain mode, where standard input or output is no
// terminal: the characters of standard input in the locale's encoding, a
// line end as Enter, no special keys (no F10, no Ctrl-Break, no Ctrl-P).
// Input is read only while the program waits for it, one byte at a time
// (see PlainInput), so that nothing past the line a prompt takes is read:
// the command interpreter, fed from the same input, gets exactly the rest.
// The end of the input (a file used up, a pipe whose writer has closed,
// after a pause too) is reported as such; only a read error counts as a
// lost terminal.

#include <cwchar>
#include <memory>

#include "console/answers.h"
#include "console/platform.h"
#include "console/real/io/input_wait.h"
#include "console/real/plain/plain_input.h"

namespace console {

class PlainKeyboard final : public Keyboard {
 public:
  // Its waits also end when a descriptor of `beside` is readable.
  explicit PlainKeyboard(std::shared_ptr<PlainInput> input, const InputWatch& beside = InputWatch::none());
  std::optional<KeyEvent> read(std::chrono::milliseconds timeout) override;
  // Every prompt takes one line of the input.
  const Answers& answering() const override { return line_answers(); }

 private:
  std::optional<KeyEvent> take_key();

  std::shared_ptr<PlainInput> input_;
  const InputWatch& beside_;
  bool lost_ = false;   // the input reports an error
  bool ended_ = false;  // the input has no more to give
  std::mbstate_t state_{};
  bool after_cr_ = false;
};

}  // namespace console
