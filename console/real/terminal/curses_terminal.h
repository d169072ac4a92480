#pragma once
// console/real/terminal/: the terminal through curses, where standard input
// and output are a terminal that can place the cursor. Its display and
// keyboard (this header puts them together), the decoding of its keys and
// escape sequences, the keys of a window too small, the terminal type's
// description, the timed note.

#include "console/real/io/input_wait.h"
#include "console/real/terminal.h"

namespace console {

// Takes the terminal for curses: raw keys (Ctrl-C, Ctrl-P and Ctrl-Z arrive
// as characters), no echo, function keys decoded. Set the locale and
// install the signal handlers first. Throws when curses cannot start. The
// keyboard's waits also end when a descriptor of `beside` is readable.
Terminal curses_terminal(const InputWatch& beside = InputWatch::none());

}  // namespace console
