#pragma once
// console/real/plain/: plain mode, the terminal where standard input or
// output is no terminal (a script, a pipe, a file). Its display and
// keyboard (this header puts them together), the input they share with the
// command interpreter's line-by-line feed, the output writer and the
// standard descriptors.

#include <string>

#include "console/real/io/input_wait.h"
#include "console/real/terminal.h"

namespace console {

// Standard input as lines, standard output as a stream of lines (see
// PlainDisplay and PlainKeyboard), a failure to write it reported under
// `command`. Questions are also shown on standard error when the answers
// come from a terminal, the output goes elsewhere and standard error is a
// terminal: the user typing them sees what is asked. With `output_closed`
// (standard output was closed at the start) the first write fails. The
// interpreter reads the input a line at a time through a ShellFeed where
// it comes from a file or a pipe; answers typed at a terminal it reads
// itself.
Terminal plain_terminal(const std::string& command, bool output_closed, const InputWatch& beside = InputWatch::none());

}  // namespace console
