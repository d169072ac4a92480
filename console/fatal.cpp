#include "console/fatal.h"

#include <cstdio>

namespace console {

int format_fatal_line(char* out, std::size_t size, const char* message, const char* module,
                      std::uint32_t address) {
  return std::snprintf(out, size, "%s in module %-8s at address %04X:%04X", message, module,
                       static_cast<unsigned>(address >> 16), static_cast<unsigned>(address & 0xFFFFu));
}

int fatal_error_report(Console& console, const FatalError& error) {
  console.disable_f10();
  // On the stack: memory may have run out.
  char line[fatal_line_size];
  format_fatal_line(line, sizeof line, error.message.c_str(), console.program_name().c_str(), error.address);

  // What to do about it, or else the system's cause, comes after the
  // report, once the program has ended.
  struct Advice {
    Console& console;
    const FatalError& error;
    ~Advice() {
      if (!error.advice.empty()) {
        console.tell_after_end(error.advice);
      } else if (!error.cause.empty()) {
        console.tell_after_end(console.command_name() + ": " + error.cause);
      }
    }
  } advice{console, error};
  if (console.plain()) {
    // Standard error, so that it is seen and is no part of the output.
    console.short_note(line);
    return 1;
  }
  console.end_line();
  console.print(line);
  console.end_line();
  if (console.interactive()) {
    console.end_line();
    console.print("Hit any key to return to system");
    console.pause(console.report_pause());
    console.discard_keys();
    console.read_any_key();
    console.end_line();
  }
  return 1;
}

}  // namespace console
