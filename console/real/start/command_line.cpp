/*
 * Turns the arguments into one decision, to run, to print help or version, or to refuse, and then
 * reports it. Parsing prints nothing: it returns a CommandLine, which the reporting step turns
 * into text and an exit status, or into nullopt when the program should run. ProgramInfo steers
 * both sides, so the clock options that are accepted are also those the texts show. Parsing works
 * through the global variables of getopt, so the wording of an error must be made before
 * getopt_long is called again.
 */
#include "console/real/start/command_line.h"

#include <getopt.h>

#include <cstdio>
#include <string_view>
#include <vector>

#include "console/format.h"
#include "console/real/start/clock_options.h"

#ifndef LOTTO_VERSION
#define LOTTO_VERSION "0"
#endif

namespace console {
namespace {

// The values getopt_long gives the long options without a short form.
enum LongOption { clock_value = 256, date_value };

// The synopsis: the options of every program, and those that set its clock.
constexpr const char* info_options = "[-h | --help | -V | --version]";
// Each piece brings its own leading blank, so the result can follow info_options directly; it is
// empty for a program with neither option.
std::string clock_options_of(const ProgramInfo& info) {
  std::string options;
  if (info.clock_option) options += " [--clock=HH:MM:SS[.cc]]";
  if (info.date_option) options += " [--date=YYYY-MM-DD]";
  return options;
}

// The option an error of getopt_long is about, as the user typed it.
std::string bad_option(int argc, char** argv) {
  const int element = optind - 1;
  const std::string_view typed = element > 0 && element < argc ? argv[element] : "";
  if (typed.substr(0, 2) == "--") {
    const auto value = typed.find('=');
    // An option the programs know, given a value.
    if (optopt != 0 && value != std::string_view::npos) {
      // getopt_long leaves the option's own value in optopt here, but 0 for an unknown long
      // option. So --help=x is reported as "option --help takes no value", while --foo=x is
      // unknown and is shown whole.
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
  // The options that set the clock go on a line of their own, under the others.
  std::string text = "Usage: " + command + " " + info_options + "\n";
  if (const std::string clock = clock_options_of(info); !clock.empty()) {
    // Lines the clock options up under the first bracket: for "tamber" 7 + 6 = 13 blanks, and the
    // leading blank of `clock` makes the 14th.
    text += std::string(std::string_view("Usage: ").size() + command.size(), ' ') + clock + "\n";
  }
  text += info.summary + "\n\n";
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
  if (info.clock_option) {
    text +=
        "--clock=HH:MM:SS[.cc] starts the program's clock of the day at that time\n"
        "(.cc: hundredths of a second) when the first run reads it, and lets it run\n"
        "on from there: the first run is the one started at that time, to have its\n"
        "combinations again, e.g.\n"
        "  " +
        command + " --clock=10:00:00" + (info.date_option ? " --date=2027-01-02" : "") + " < " + command +
        ".answers\n"
        "A restart reads the clock as it has run on; past midnight the date moves on.\n";
  }
  if (info.date_option) {
    text +=
        "--date=YYYY-MM-DD gives the date of the header (TODAY, ...); it moves on at\n"
        "midnight.\n";
  }
  if (info.clock_option || info.date_option) text += "\n";
  if (!info.files.empty()) text += "Files: " + info.files + "\n";
  // The sentence stays open until the full stop added below, so info.environment must not end with
  // one of its own.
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

CommandLine parse_command_line(int argc, char** argv, const ProgramInfo& info) {
  std::vector<option> options = {
      {"help", no_argument, nullptr, 'h'},
      {"version", no_argument, nullptr, 'V'},
  };
  // An option the program has no use for stays out of the table, so getopt_long itself reports it
  // as unknown and its case below is not reached.
  if (info.clock_option) options.push_back({"clock", required_argument, nullptr, clock_value});
  if (info.date_option) options.push_back({"date", required_argument, nullptr, date_value});
  // getopt_long finds the end of the table by this entry of zeros, so it must stay last.
  options.push_back({nullptr, 0, nullptr, 0});
  // Afresh on every call, without messages of getopt's own; "+" stops at
  // the first operand, ":" tells a missing value from an unknown option.
  optind = 0;
  opterr = 0;
  CommandLine command_line;
  for (;;) {
    switch (getopt_long(argc, argv, "+:hV", options.data(), nullptr)) {
      case -1:
        // optind is now at the first element that is no option. A lone "--" leaves nothing there
        // and the program runs; "-- x" is refused for its x.
        if (optind < argc)
          return {CommandLine::Action::usage_error, "unexpected argument " + std::string(argv[optind])};
        return command_line;
      // Returns at once, so what follows is not looked at: "--help --foo" gives the help, but
      // "--foo --help" is a usage error.
      case 'h': return {CommandLine::Action::help, {}};
      case 'V': return {CommandLine::Action::version, {}};
      case clock_value:
        // A later --clock overwrites an earlier one, yet each is checked as it comes: a bad first
        // value is refused even if a good one follows. Midnight is the value 0 and passes, as the
        // test below asks only whether there is a value.
        command_line.clock.hundredths = parse_time_of_day(optarg);
        if (!command_line.clock.hundredths) {
          return {CommandLine::Action::usage_error,
                  "--clock=" + std::string(optarg) + " is no time of day HH:MM:SS[.cc] from 00:00:00 to 23:59:59.99"};
        }
        break;
      case date_value:
        command_line.clock.date = parse_date(optarg);
        if (!command_line.clock.date) {
          return {CommandLine::Action::usage_error,
                  "--date=" + std::string(optarg) + " is no day YYYY-MM-DD of the calendar"};
        }
        break;
      // Comes up only when --clock or --date is the last argument; otherwise the next element is
      // taken as the value, even one that begins with "--".
      case ':': return {CommandLine::Action::usage_error, "option " + std::string(argv[optind - 1]) + " needs a value"};
      default: return {CommandLine::Action::usage_error, bad_option(argc, argv)};
    }
  }
}

std::optional<int> report_command_line(const CommandLine& command_line, const ProgramInfo& info) {
  switch (command_line.action) {
    case CommandLine::Action::run: return std::nullopt;
    // The result of fputs is not looked at here: on status 0 run_real_program checks with
    // standard_output_written, and returns 1 if that fails.
    case CommandLine::Action::help: std::fputs(help_text(info).c_str(), stdout); return 0;
    case CommandLine::Action::version: std::fputs(version_text(info).c_str(), stdout); return 0;
    case CommandLine::Action::usage_error: break;
  }
  // Only a usage error gets here, and `reason` is filled in for it, as in "(unknown option -x)" at
  // the end of the line.
  std::fprintf(stderr, "usage: %s %s%s (%s)\n", command_of(info).c_str(), info_options, clock_options_of(info).c_str(),
               command_line.reason.c_str());
  return 2;
}

}  // namespace console
