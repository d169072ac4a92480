#pragma once
// The terminal of the real programs: a display, a keyboard and the command
// interpreter that is handed the input, either through curses (standard
// input and output are a terminal) or plain (one of them is not: a script
// or a pipe).

#include <memory>
#include <string>

#include "console/platform.h"
#include "console/real/terminal/input_wait.h"
#include "console/screen.h"

namespace console {

class TerminalDisplay : public Display {
 public:
  // finish() with the screen as last drawn, for ways out that have no
  // screen at hand (an exception escaping the program). Only the first
  // call of either counts.
  virtual void restore() = 0;
  // After restore(): 0 when everything printed was written, otherwise the
  // status the program must end with (a failure to write is no success).
  virtual int output_status() const { return 0; }
};

struct Terminal {
  std::unique_ptr<TerminalDisplay> display;
  std::unique_ptr<Keyboard> keyboard;
  std::unique_ptr<Shell> shell;
};

// Takes the terminal for curses: raw keys (Ctrl-C, Ctrl-P and Ctrl-Z arrive
// as characters), no echo, function keys decoded. Set the locale and
// install the signal handlers first. Throws when curses cannot start. The
// keyboard's waits also end when a descriptor of `beside` is readable.
Terminal curses_terminal(const InputWatch& beside = InputWatch::none());
// Plain mode: standard input as lines, standard output as a stream of
// lines (see PlainDisplay and PlainKeyboard), a failure to write it
// reported under `command`. Questions are also shown on standard error when
// the answers come from a terminal, the output goes elsewhere and standard
// error is a terminal: the user typing them sees what is asked. With
// `output_closed` (standard output was closed at the start) the first write
// fails. The interpreter reads the input a line at a time through a
// ShellFeed where it comes from a file or a pipe; answers typed at a
// terminal it reads itself.
Terminal plain_terminal(const std::string& command, bool output_closed,
                        const InputWatch& beside = InputWatch::none());

}  // namespace console
