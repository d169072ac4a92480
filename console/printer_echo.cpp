#include "console/printer_echo.h"

#include "console/cp437.h"

namespace console {

PrinterEcho::~PrinterEcho() {
  if (on_) switch_off();
}

void PrinterEcho::toggle() {
  if (on_) {
    switch_off();
    return;
  }
  if (const auto refused = printer_.open()) {
    display_.short_note(" Printer echo is off: " + *refused);
    return;
  }
  on_ = true;
  screen_.add_observer(this);
}

// The job ends in the background; how it ended is told when the program
// ends.
void PrinterEcho::switch_off() {
  on_ = false;
  screen_.remove_observer(this);
  printer_.close();
}

void PrinterEcho::flush() {
  if (auto failure = printer_.closed_job_failure()) display_.short_note(" The print job failed: " + *failure);
  if (!on_) return;
  if (auto failure = printer_.flush()) {
    switch_off();
    display_.short_note(" Printer echo is off: " + *failure);
  }
}

void PrinterEcho::entered_line(std::string_view text) {
  if (!on_) return;
  write(cp437_to_utf8(text));
  end_line();
}

void PrinterEcho::glyph_written(int, int, std::uint8_t glyph) {
  if (!on_ || muted_ > 0) return;
  char bytes[4];
  write(std::string_view(bytes, static_cast<std::size_t>(put_utf8(cp437_to_unicode(glyph), bytes) - bytes)));
}

void PrinterEcho::line_ended() {
  if (!on_ || muted_ > 0) return;
  end_line();
}

// A printer too far behind makes the next step boundary look at once, and
// wait there.
void PrinterEcho::write(std::string_view text) {
  printer_.write(text);
  if (printer_.backlog() > backlog_limit) look_due_.store(true, std::memory_order_relaxed);
}

void PrinterEcho::end_line() {
  printer_.write("\n");
  flush();
  if (on_ && printer_.backlog() > backlog_limit) look_due_.store(true, std::memory_order_relaxed);
}

}  // namespace console
