#include "console/real/start/real_program.h"

#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>

#include "console/fatal.h"
#include "console/format.h"
#include "console/program.h"
#include "console/real/io/input_wait.h"
#include "console/real/plain/output_writer.h"
#include "console/real/plain/plain_terminal.h"
#include "console/real/plain/standard_descriptors.h"
#include "console/real/printer/lp_printer.h"
#include "console/real/process/set_clock.h"
#include "console/real/process/signals.h"
#include "console/real/process/system_clock.h"
#include "console/real/sound/alsa_speaker.h"
#include "console/real/terminal.h"
#include "console/real/terminal/curses_terminal.h"
#include "console/real/terminal/terminfo.h"

namespace console {
namespace {

using namespace std::chrono_literals;

// An error of the program itself that nothing else handles (a fault that
// should not happen); its text goes to standard error.
constexpr int software_error_status = 70;
// The status of the fatal error report.
constexpr int fatal_error_status = 1;

// Plain mode has no sound, nor the wait of a tune.
class SilentSpeaker final : public Speaker {
 public:
  void play(const std::vector<Note>&, const std::function<bool(std::chrono::milliseconds)>&) override {}
};
constexpr int terminal_unusable_status = 1;

// How long the end of the program waits for lp to take the rest of the echo.
constexpr auto printer_end_wait = 3s;
// How long a wait for lp lasts before row 25 tells of it.
constexpr auto printer_note_delay = 250ms;

void report_escape(const std::string& name, const char* what) {
  std::fprintf(stderr, "%s: %s\n", name.c_str(), what);
  std::fflush(stderr);
}

// Memory ran out where there is no console to report it on (while the
// terminal is set up, say): the report's line on standard error, once the
// terminal is restored. Allocates nothing.
void report_out_of_memory(const std::string& name) {
  char line[fatal_line_size];
  format_fatal_line(line, sizeof line, "Out of memory", name.c_str(), out_of_memory_address);
  std::fprintf(stderr, "%s\n", line);
  std::fflush(stderr);
}

// Inside a handler, once the terminal is restored: the exception that
// escaped the program on standard error (memory that ran out as the report
// names the program's module, anything else under its command), and the
// status to end with.
int report_escaped_error(const std::string& name, const std::string& command) {
  try {
    throw;
  } catch (const std::bad_alloc&) {
    report_out_of_memory(name);
    return fatal_error_status;
  } catch (const std::length_error&) {
    report_out_of_memory(name);
    return fatal_error_status;
  } catch (const std::exception& error) {
    report_escape(command, error.what());
  } catch (...) {
    report_escape(command, "unexpected error");
  }
  return software_error_status;
}

// After the terminal is restored: the wait for the print jobs, the end of
// those still under way, and what became of them, on standard error under
// the command's own name. A termination signal ends the wait (and one that
// came before skips it).
void finish_printing(const std::string& command, Printer& printer, InputWatch& watch) {
  if (const auto attention = printer.attention_descriptor()) watch.remove(*attention);
  const auto limit = termination_requested() ? std::chrono::milliseconds(0) : printer_end_wait;
  for (const std::string& message : printer.finish(limit)) {
    std::fprintf(stderr, "%s: printer: %s\n", command.c_str(), message.c_str());
  }
  std::fflush(stderr);
}

}  // namespace

int run_real_program(const std::string& name, const ClosedAtStart& closed, const ClockSetting& clock_setting,
                     const std::function<void(Console&)>& body) {
  using namespace std::chrono_literals;
  std::setlocale(LC_ALL, "");
  // What goes to standard error is named as the shell knows the command.
  const std::string command = command_name_of(name);
  // A terminal that curses cannot drive would show nothing while keys
  // echo: it gets plain mode, and one line that says so, before anything
  // is played or written.
  bool interactive = !closed.output && ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO);
  if (interactive) {
    try {
      if (const auto problem = undrivable_terminal()) {
        report_escape(command, problem->c_str());
        interactive = false;
      }
    } catch (const std::runtime_error& error) {
      report_escape(command, error.what());
      return terminal_unusable_status;
    }
  }
  // What the key waits watch beside standard input.
  InputWatch watch;
  Terminal terminal;
  // The sound's own process, started first: before any thread, and before
  // the signal handlers and the terminal, none of which it needs. Its note
  // (the sound has gone off) goes to row 25 at once.
  std::optional<AlsaSpeaker> alsa;
  if (interactive) {
    alsa.emplace(watch, [&terminal](std::string_view note) { terminal.display->short_note(note); });
  }
  // Before the terminal: curses then leaves our handlers in place.
  install_signal_handlers();

  // Outside the try: its jobs are reported on every way out.
  LpPrinter printer;
  // The key waits also wake when the printer has something to do.
  if (const auto attention = printer.attention_descriptor()) watch.add(*attention);
  try {
    // Without a terminal on both sides: plain mode, for scripts and pipes.
    try {
      terminal = interactive ? curses_terminal(watch) : plain_terminal(command, closed.output, watch);
    } catch (const std::runtime_error& error) {
      // Curses could not take the terminal after all.
      report_escape(command, error.what());
      return terminal_unusable_status;
    }
    SilentSpeaker silent;
    Speaker& speaker = alsa ? static_cast<Speaker&>(*alsa) : silent;
    SystemClock system_clock;
    SetClock set_clock(clock_setting, system_clock, system_time_nanoseconds);
    Clock& clock = clock_setting.empty() ? static_cast<Clock&>(system_clock) : set_clock;
    Platform platform{*terminal.display, *terminal.keyboard, speaker, clock, *terminal.shell, printer};
    platform.keyboard_interval = 5ms;
    platform.render_interval = 30ms;
    platform.report_pause = 500ms;
    platform.printer_note_delay = printer_note_delay;

    int status = run_program(platform, name, body);
    terminal.display->restore();
    if (const int output = terminal.display->output_status(); output != 0) status = output;
    finish_printing(command, printer, watch);
    if (const int signal = termination_signal(); signal != 0) status = 128 + signal;
    return status;
  } catch (...) {
    if (terminal.display) terminal.display->restore();
    const int status = report_escaped_error(name, command);
    finish_printing(command, printer, watch);
    return status;
  }
}

int run_real_program(int argc, char** argv, const ProgramInfo& info, const std::function<void(Console&)>& body) {
  const ClosedAtStart closed = open_missing_standard_descriptors();
  const CommandLine command_line = parse_command_line(argc, argv, info);
  if (const auto status = report_command_line(command_line, info)) {
    // --help and --version: their text must have reached the output.
    if (*status == 0 && !standard_output_written(command_of(info), closed.output)) return 1;
    return *status;
  }
  return run_real_program(info.name, closed, command_line.clock, body);
}

}  // namespace console
