#include "console/real/start/command_line.h"

#include <getopt.h>

#include <cstdio>
#include <string_view>

#include "console/format.h"

#ifndef LOTTO_VERSION
#define LOTTO_VERSION "0"
#endif

namespace console {
namespace {

constexpr const char* synopsis = "[-h | --help | -V | --version]";

// The option an error of getopt_long is about, as the user typed it.
std::string bad_option(int argc, char** argv) {
  const int element = optind - 1;
  const std::string_view typed = element > 0 && element < argc ? argv[element] : "";
  if (typed.substr(0, 2) == "--") {
    const auto value = typed.find('=');
    // An option the programs know, given a value.
    if (optopt != 0 && value != std::string_view::npos) {
      return "option " + std::string(typed.substr(0, value)) + " takes no value";
    }
    return "unknown option " + std::string(typed);
  }
  return "unknown option -" + std::string(1, static_cast<char>(optopt));
}

}  // namespace

std::string command_of(const ProgramInfo& info) { return command_name_of(info.name); }

std::string help_text(const ProgramInfo& info) {
  const std::string command = command_of(info);
  std::string text = "Usage: " + command + " " + synopsis + "\n" + info.summary + "\n\n";
  text +=
      "It runs full-screen in a terminal of at least 80 x 24 and asks its questions\n"
      "there. Keys: F10, or Esc then 0 within a second, offers to run again or to\n"
      "end; Ctrl-C is Ctrl-Break, which ends the program at the next question or\n"
      "tune; Ctrl-P switches printer echo (a copy to lp) on and off. A number entry\n"
      "takes Left, Right, Home, End, Backspace, Delete and Esc (clear).\n"
      "\n"
      "Plain mode: where standard input or output is not a terminal (a script, a\n"
      "pipe, a file), or the terminal cannot place the cursor (TERM=dumb), every\n"
      "question reads one line of standard input and the output goes to standard\n"
      "output as lines, without frames, boxes or sound; the end of the input ends\n"
      "the program with status 0.\n"
      "\n";
  if (!info.files.empty()) text += "Files: " + info.files + "\n";
  text += "Environment: TERM (the terminal), PRINTER or LPDEST (the queue of lp)";
  if (!info.environment.empty()) text += ",\n" + info.environment;
  text += ".\nSee the manual page " + command + "(6).\n";
  return text;
}

// LOTTO_COPYRIGHT is the copyright line of LICENSE, as the build read it.
std::string version_text(const ProgramInfo& info) {
  return command_of(info) + " (lotto suite) " + LOTTO_VERSION + "\n" + LOTTO_COPYRIGHT +
         "\n"
         "License MIT: the MIT License <https://opensource.org/license/mit>.\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

CommandLine parse_command_line(int argc, char** argv) {
  static const option options[] = {
      {"help", no_argument, nullptr, 'h'},
      {"version", no_argument, nullptr, 'V'},
      {nullptr, 0, nullptr, 0},
  };
  // Afresh on every call, without messages of getopt's own; "+" stops at
  // the first operand.
  optind = 0;
  opterr = 0;
  for (;;) {
    switch (getopt_long(argc, argv, "+hV", options, nullptr)) {
      case -1:
        if (optind < argc) return {CommandLine::Action::usage_error, "unexpected argument " + std::string(argv[optind])};
        return {};
      case 'h':
        return {CommandLine::Action::help, {}};
      case 'V':
        return {CommandLine::Action::version, {}};
      default:
        return {CommandLine::Action::usage_error, bad_option(argc, argv)};
    }
  }
}

std::optional<int> handle_command_line(int argc, char** argv, const ProgramInfo& info) {
  const CommandLine command_line = parse_command_line(argc, argv);
  switch (command_line.action) {
    case CommandLine::Action::run:
      return std::nullopt;
    case CommandLine::Action::help:
      std::fputs(help_text(info).c_str(), stdout);
      return 0;
    case CommandLine::Action::version:
      std::fputs(version_text(info).c_str(), stdout);
      return 0;
    case CommandLine::Action::usage_error:
      break;
  }
  std::fprintf(stderr, "usage: %s %s (%s)\n", command_of(info).c_str(), synopsis, command_line.reason.c_str());
  return 2;
}

}  // namespace console
