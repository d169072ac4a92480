/*
 * Answers --help and --version before the program proper starts. handle_command_line compares the
 * single argument, prints the help or the version, and returns an exit status; an empty optional
 * means go on. The help, the version and the usage line all take the command's name from
 * command_of, so they agree on its spelling.
 */
#include "console/real/command_line.h"

#include <cctype>
#include <cstdio>
#include <string_view>

#ifndef LOTTO_VERSION
#define LOTTO_VERSION "0"
#endif

namespace console {

std::string command_of(const ProgramInfo& info) {
  std::string command = info.name;
  // tolower is undefined for a negative char, which a byte above 127 can be; the cast to unsigned
  // char avoids that.
  for (char& c : command) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return command;
}

std::string help_text(const ProgramInfo& info) {
  const std::string command = command_of(info);
  std::string text = "Usage: " + command + " [--help | --version]\n" + info.summary + "\n\n";
  text +=
      "It runs full-screen in a terminal of at least 80 x 24 and asks its questions\n"
      "there. Keys: F10 offers to run again or to end; Ctrl-C is Ctrl-Break, which\n"
      "ends the program at the next question or tune; Ctrl-P switches printer echo\n"
      "(a copy to lp) on and off. A number entry takes Left, Right, Home, End,\n"
      "Backspace, Delete and Esc (clear).\n";
  if (!info.files.empty()) text += "Files: " + info.files + "\n";
  text += "Environment: TERM (the terminal), PRINTER or LPDEST (the queue of lp)";
  if (!info.environment.empty()) text += ",\n" + info.environment;
  text += ".\nSee the manual page " + command + "(6).\n";
  return text;
}

std::optional<int> handle_command_line(int argc, char** argv, const ProgramInfo& info) {
  if (argc <= 1) return std::nullopt;
  const std::string_view argument = argv[1];
  if (argc == 2 && argument == "--help") {
    std::fputs(help_text(info).c_str(), stdout);
    return 0;
  }
  if (argc == 2 && argument == "--version") {
    std::printf("%s %s\n", command_of(info).c_str(), LOTTO_VERSION);
    return 0;
  }
  // "--help --version" makes argc 3, so even two known options end here as "too many arguments"
  // with status 2.
  const std::string why = argc == 2 ? "unknown argument " + std::string(argument) : "too many arguments";
  std::fprintf(stderr, "usage: %s [--help | --version] (%s)\n", command_of(info).c_str(), why.c_str());
  return 2;
}

}  // namespace console
