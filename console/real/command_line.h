#pragma once
// The command line of the programs: --help and --version, as Linux programs
// have them. Without arguments a program runs as it always did.

#include <optional>
#include <string>

namespace console {

struct ProgramInfo {
  std::string command;  // as typed: "tamber"
  std::string summary;  // one line: what the program does
  std::string files;    // the drawings file it reads, or empty
};

// Looks at the arguments before anything else happens. --help and --version
// print to standard output and give status 0; any other argument gives a
// one-line usage message on standard error and status 2. Nothing to report
// (no arguments): the program runs.
std::optional<int> handle_command_line(int argc, char** argv, const ProgramInfo& info);

// The text of --help.
std::string help_text(const ProgramInfo& info);

}  // namespace console
