#include "console/fatal.h"

#include <cstdio>

namespace console {

int format_fatal_line(char* out, std::size_t size, const char* message, const char* module, std::uint32_t address) {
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
  console.report(line, [&] {
    console.end_line();
    console.print(line);
    console.end_line();
  });
  console.wait_for_last_key("Hit any key to return to system");
  return 1;
}

}  // namespace console
