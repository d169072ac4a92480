#pragma once
// The command line of the programs: -h/--help and -V/--version, as Linux
// programs have them, and --clock and --date where the program has use for
// them. Without arguments (or only "--" or those two) the program runs.

#include <optional>
#include <string>

#include "console/real/process/set_clock.h"

namespace console {

struct ProgramInfo {
  std::string name = {};         // as the program shows it: "TAMBER"; the command is its lower case
  std::string summary = {};      // what the program does, in a line or two
  std::string files = {};        // the drawings file it reads, or empty
  std::string environment = {};  // variables of its own beyond TERM, PRINTER and LPDEST, or empty
  // --clock=HH:MM:SS[.cc], for a program whose runs follow from the time of
  // day; --date=YYYY-MM-DD, for one that shows the date.
  bool clock_option = false;
  bool date_option = false;
};

// The command as typed: "tamber".
std::string command_of(const ProgramInfo& info);

// What the arguments ask for. The first of -h and -V decides; anything the
// program does not know (an unknown option, an option with a value, an
// operand, --clock or --date without a valid value) is a usage error, whose
// `reason` names it. A run takes the clock as --clock and --date set it
// (the last of each counts).
struct CommandLine {
  enum class Action { run, help, version, usage_error };
  Action action = Action::run;
  std::string reason = {};
  ClockSetting clock = {};
};
CommandLine parse_command_line(int argc, char** argv, const ProgramInfo& info);

// What the arguments ask for, reported: --help and --version print to
// standard output and give status 0; a usage error gives a one-line usage
// message on standard error and status 2. Nothing for a run.
std::optional<int> report_command_line(const CommandLine& command_line, const ProgramInfo& info);

// The text of --help.
std::string help_text(const ProgramInfo& info);

// The text of --version: the command, the suite and its version on the
// first line (the version after the last space), then the copyright, the
// licence and that there is no warranty.
std::string version_text(const ProgramInfo& info);

}  // namespace console
