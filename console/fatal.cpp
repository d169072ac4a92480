#include "console/fatal.h"

#include <cstdio>

namespace console {

int fatal_error_report(Console& console, const FatalError& error) {
  console.disable_f10();
  char address[16];
  std::snprintf(address, sizeof address, "%04X:%04X", static_cast<unsigned>(error.address >> 16),
                static_cast<unsigned>(error.address & 0xFFFFu));
  std::string name = console.program_name();
  if (name.size() < 8) name.append(8 - name.size(), ' ');

  // What to do about it comes after the report, once the program has ended.
  struct Advice {
    Console& console;
    const std::string& text;
    ~Advice() {
      if (!text.empty()) console.tell_after_end(text);
    }
  } advice{console, error.advice};
  if (console.plain()) {
    // Standard error, so that it is seen and is no part of the output.
    console.short_note(error.message + " in module " + name + " at address " + address);
    return 1;
  }
  console.end_line();
  console.print(error.message);
  console.print(" in ");
  console.print("module ");
  console.print(name);
  console.print(" at address ");
  console.print(address);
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
