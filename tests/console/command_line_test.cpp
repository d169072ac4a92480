// The command line of the programs: what the arguments ask for, and the
// text of --help.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "console/real/start/command_line.h"

namespace console {
namespace {

using Action = CommandLine::Action;

CommandLine parse(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "/usr/games/tamber");
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  return parse_command_line(static_cast<int>(arguments.size()), argv.data());
}

TEST(CommandLine, OptionsAndWhatIsWrongWithTheOthers) {
  struct Case {
    std::vector<std::string> arguments;
    Action action;
    std::string reason;
  };
  const Case cases[] = {
      {{}, Action::run, ""},
      {{"--"}, Action::run, ""},
      {{"-h"}, Action::help, ""},
      {{"--help"}, Action::help, ""},
      {{"--he"}, Action::help, ""},
      {{"-V"}, Action::version, ""},
      {{"--version"}, Action::version, ""},
      {{"--v"}, Action::version, ""},
      // The first one decides.
      {{"-hV"}, Action::help, ""},
      {{"-Vh"}, Action::version, ""},
      {{"--version", "--help"}, Action::version, ""},
      {{"--help", "--bogus"}, Action::help, ""},
      {{"--", "-h"}, Action::usage_error, "unexpected argument -h"},
      {{"DATA"}, Action::usage_error, "unexpected argument DATA"},
      {{"DATA", "--help"}, Action::usage_error, "unexpected argument DATA"},
      {{"-"}, Action::usage_error, "unexpected argument -"},
      {{""}, Action::usage_error, "unexpected argument "},
      {{"--bogus"}, Action::usage_error, "unknown option --bogus"},
      {{"--bogus=1"}, Action::usage_error, "unknown option --bogus=1"},
      {{"--help=1"}, Action::usage_error, "option --help takes no value"},
      {{"-x"}, Action::usage_error, "unknown option -x"},
      {{"-xh"}, Action::usage_error, "unknown option -x"},
      {{"--bogus", "-h"}, Action::usage_error, "unknown option --bogus"},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& argument : c.arguments) shown += " '" + argument + "'";
    const CommandLine result = parse(c.arguments);
    EXPECT_EQ(result.action, c.action) << shown;
    EXPECT_EQ(result.reason, c.reason) << shown;
  }
}

TEST(CommandLine, HelpTellsOfTheKeysAndPlainModeWithinEightyColumns) {
  const ProgramInfo info{"DORVAN", "For a three-digit daily lottery.", "data3 in the current directory",
                         "SHELL (the command interpreter)"};
  const std::string text = help_text(info);
  EXPECT_EQ(text.rfind("Usage: dorvan [-h | --help | -V | --version]\n", 0), 0u) << text;
  for (const char* needed : {"Esc then 0", "Plain mode", "standard input", "status 0", "data3", "SHELL",
                             "dorvan(6)"}) {
    EXPECT_NE(text.find(needed), std::string::npos) << needed;
  }
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 79u) << line;
}

// The form of the GNU coding standards: the command and the version on the
// first line, the version after its last space, then the copyright, the
// licence and the absence of warranty, one line each.
TEST(CommandLine, VersionGivesTheVersionCopyrightLicenceAndNoWarranty) {
  const ProgramInfo info{"SPRALIN", "", "", ""};
  std::istringstream text(version_text(info));
  std::vector<std::string> lines;
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 5u) << text.str();
  EXPECT_EQ(lines[0].rfind("spralin (lotto suite) ", 0), 0u) << lines[0];
  const std::string version = lines[0].substr(lines[0].rfind(' ') + 1);
  EXPECT_FALSE(version.empty());
  EXPECT_EQ(version.find_first_not_of("0123456789."), std::string::npos) << version;
  EXPECT_EQ(lines[1].rfind("Copyright (C) 2", 0), 0u) << lines[1];
  EXPECT_EQ(lines[2].rfind("License MIT", 0), 0u) << lines[2];
  EXPECT_EQ(lines[4], "There is NO WARRANTY, to the extent permitted by law.");
}

}  // namespace
}  // namespace console
