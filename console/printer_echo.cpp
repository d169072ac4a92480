#include "console/console.h"

#include "console/cp437.h"

namespace console {

namespace {

// Between two looks at the keyboard while the program waits for the printer.
constexpr std::chrono::milliseconds printer_wait_step{20};

// On row 25 while the program waits for the printer.
constexpr std::string_view printer_wait_note = " WAITING FOR THE PRINTER (Ctrl-P: ECHO OFF) ";

}  // namespace

// ---------------------------------------------------------------- printer echo

void Console::toggle_printer_echo() {
  if (printer_echo_) {
    // The job ends in the background; how it ended is told when the
    // program ends.
    printer_echo_ = false;
    platform_.printer.close();
    return;
  }
  std::string why;
  if (platform_.printer.open(why)) {
    printer_echo_ = true;
  } else {
    platform_.display.short_note("Printer echo is off: " + why);
  }
}

void Console::echo_to_printer(std::string_view text) {
  platform_.printer.write(cp437_to_utf8(text));
  note_printer_backlog();
}

void Console::echo_line_end() {
  platform_.printer.write("\n");
  flush_printer();
  note_printer_backlog();
}

void Console::flush_printer() {
  if (auto failure = platform_.printer.flush()) {
    printer_echo_ = false;
    ++printer_failures_told_;
    platform_.printer.close();
    platform_.display.short_note("Printer echo is off: " + *failure);
  }
}

// A printer too far behind makes the next step boundary look at once, and
// wait there.
void Console::note_printer_backlog() {
  if (printer_echo_ && platform_.printer.backlog() > printer_backlog_limit) {
    look_due_.store(true, std::memory_order_relaxed);
  }
}

// The wait for a printer that is more than the bound behind: at a step
// boundary, as long as it stays behind, taking keyboard events meanwhile as
// every wait does. An F10 ends the wait and its handler runs at once; Ctrl-P
// switches echo off and so ends it; a hangup or termination signal ends the
// program; Ctrl-C is held as anywhere else. The program waits only where F10
// can act: what the run-again box or a report prints is kept beyond the
// bound, so that a stalled printer never keeps the user from answering.
// A wait that lasts says so on row 25 until the program goes on; the note
// that stood there before comes back then, unless the printer's failure
// was told meanwhile.
void Console::wait_for_printer() {
  if (!f10_enabled_ || f10_suspended_ || !f10_handler_) return;
  if (platform_.printer.backlog() <= printer_backlog_limit) return;
  render(false);
  struct WaitNote {
    Console& console;
    const std::size_t failures_before = console.printer_failures_told_;
    bool shown = false;
    ~WaitNote() {
      if (shown && console.printer_failures_told_ == failures_before) {
        console.platform_.display.lasting_note(console.lasting_note_);
      }
    }
  } note{*this};
  const auto note_at = std::chrono::steady_clock::now() + platform_.printer_note_delay;
  while (printer_echo_ && !f10_pending_ && platform_.printer.backlog() > printer_backlog_limit) {
    if (!note.shown && std::chrono::steady_clock::now() >= note_at) {
      platform_.display.lasting_note(printer_wait_note);
      note.shown = true;
    }
    platform_.printer.wait_writable(printer_wait_step);
    take_keyboard_events(std::chrono::milliseconds(0));  // flushes the printer first
  }
}

}  // namespace console
