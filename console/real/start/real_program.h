#pragma once
// console/real/start/: the programs' start. The real program (this
// header), the command line and the values of --clock and --date.
//
// The main() of every program: the real platform around the program's body.

#include <functional>
#include <string>

#include "console/console.h"
#include "console/real/plain/standard_descriptors.h"
#include "console/real/start/command_line.h"

namespace console {

// Sets up the signal handling, the terminal (the full screen, or plain mode
// where standard input or output is no terminal, or the terminal cannot be
// driven: then with one line on standard error that says so), the speaker,
// the clock (the system's, or one set as `clock` says), the command
// interpreter and the printer, runs the body through
// run_program and returns the exit status: the program's own, that of
// output that could not be written (plain mode; a standard output closed
// at the start fails at its first write), 128 + the signal number after a
// termination signal, 1 when memory runs out before the console can report
// it (the report's line goes to standard error), 70 after any other error
// that escaped, a fault of the program (its text goes to standard error
// once the terminal is restored). What goes to standard error is named
// after the command, the lower case of `name`.
int run_real_program(const std::string& name, const ClosedAtStart& closed, const ClockSetting& clock,
                     const std::function<void(Console&)>& body);

// The main() itself: closed standard descriptors opened on /dev/null, then
// the command line (--help, --version, a usage message for anything else;
// status 1 when their text cannot be written, or standard output was
// closed), before the terminal is touched; without arguments, or with only
// --clock and --date, the program as above.
int run_real_program(int argc, char** argv, const ProgramInfo& info, const std::function<void(Console&)>& body);

}  // namespace console
