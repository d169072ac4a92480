#pragma once
// The command line of the programs: --help and --version, as Linux programs
// have them. Without arguments a program runs as it always did.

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
// Looks at the arguments before anything else happens. --help and --version
// print to standard output and give status 0; any other argument gives a
// one-line usage message on standard error and status 2. Nothing to report
// (no arguments): the program runs.
std::optional<int> handle_command_line(int argc, char** argv, const ProgramInfo& info);

// The text of --help.
std::string help_text(const ProgramInfo& info);

}  // namespace console
