#pragma once
// The command line of the programs: -h/--help and -V/--version, as Linux
// programs have them. Without arguments (or only "--") the program runs.

#include <optional>
#include <string>

namespace console {

struct ProgramInfo {
  std::string name;         // as the program shows it: "TAMBER"; the command is its lower case
  std::string summary;      // what the program does, in a line or two
  std::string files;        // the drawings file it reads, or empty
  std::string environment;  // variables of its own beyond TERM, PRINTER and LPDEST, or empty
};

// The command as typed: "tamber".
std::string command_of(const ProgramInfo& info);

// What the arguments ask for. The first of -h and -V decides; anything the
// programs do not know (an unknown option, an option with a value, an
// operand) is a usage error, whose `reason` names it.
struct CommandLine {
  enum class Action { run, help, version, usage_error };
  Action action = Action::run;
  std::string reason;
};
CommandLine parse_command_line(int argc, char** argv);

// Looks at the arguments before anything else happens. --help and --version
// print to standard output and give status 0; a usage error gives a
// one-line usage message on standard error and status 2. Nothing to report:
// the program runs.
std::optional<int> handle_command_line(int argc, char** argv, const ProgramInfo& info);

// The text of --help.
std::string help_text(const ProgramInfo& info);

// The text of --version: the command, the suite and its version on the
// first line (the version after the last space), then the copyright, the
// licence and that there is no warranty.
std::string version_text(const ProgramInfo& info);

}  // namespace console
