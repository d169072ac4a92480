#pragma once
// console/real/: the real side of the platform seam, the programs as users
// run them. A folder for each device (terminal/ through curses, plain/
// through pipes, sound/ through ALSA, printer/ through lp), process/ (the
// signals, the child processes, the command interpreter, the clocks),
// start/ (the programs' main()) and io/, what they share below them.
//
// The terminal of the real programs: a display, a keyboard and the command
// interpreter that is handed the input, either through curses (standard
// input and output are a terminal: curses_terminal) or plain (one of them
// is not, a script or a pipe: plain_terminal).

#include <memory>

#include "console/platform.h"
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

}  // namespace console
