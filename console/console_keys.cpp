#include "console/console.h"

// The console's side of the keyboard: the step boundary, the events that
// are never keys (F10, Ctrl-Break, Ctrl-P, a resize, a hangup), the keys the
// program reads, and every wait, the wait for the printer included.

namespace console {

namespace {

constexpr int break_status = 130;
constexpr int hangup_status = 129;
// While the printer has not taken all the echo and has no descriptor that
// the keyboard watches, a wait for keys offers it the rest again after this
// long.
constexpr std::chrono::milliseconds printer_retry{100};
// Between two looks at the keyboard while the program waits for the printer.
constexpr std::chrono::milliseconds printer_wait_step{20};
// On row 25 while the program waits for the printer.
constexpr std::string_view printer_wait_note = " WAITING FOR THE PRINTER (Ctrl-P: ECHO OFF) ";

}  // namespace

void Console::look() {
  if (ticker_.running()) look_due_.store(false, std::memory_order_relaxed);
  take_keyboard_events(std::chrono::milliseconds(0));
  if (std::chrono::steady_clock::now() - last_render_ >= platform_.render_interval) render(false);
  if (echo_.on()) wait_for_printer();
  check_f10();
}

// The wait for a printer that is more than the bound behind: at a step
// boundary, as long as it stays behind, taking keyboard events meanwhile as
// every wait does. An F10 ends the wait and its handler runs at once; Ctrl-P
// switches echo off and so ends it; a hangup or termination signal ends the
// program; Ctrl-C is held as anywhere else. The program waits only where F10
// can act: what the run-again box or a report prints is kept beyond the
// bound, so that a stalled printer never keeps the user from answering.
// A wait that lasts says so on row 25 until the program goes on; the note
// that stood there before comes back then. When the printer failed
// meanwhile, its short note stands over the wait note: the display then
// forgets the wait note beneath it, and the short note keeps its time
// (unless the program has a lasting note of its own, which takes the place
// of both).
void Console::wait_for_printer() {
  if (!f10_can_act() || !echo_.behind()) return;
  render(false);
  struct WaitNote {
    Console& console;
    bool shown = false;
    ~WaitNote() {
      if (shown) console.show_lasting_note_again();
    }
  } note{*this};
  const auto note_at = std::chrono::steady_clock::now() + platform_.printer_note_delay;
  while (!input_.f10_held() && echo_.behind()) {
    if (!note.shown && std::chrono::steady_clock::now() >= note_at) {
      platform_.display.lasting_note(printer_wait_note);
      note.shown = true;
    }
    platform_.printer.wait_writable(printer_wait_step);
    take_keyboard_events(std::chrono::milliseconds(0));  // flushes the printer first
  }
}

void Console::take_keyboard_events(std::chrono::milliseconds timeout) {
  // Also with nothing to hand over, and with the echo off: a printer that
  // failed, or a job closed earlier that failed since, is told at once.
  // A printer with an attention descriptor ends the keyboard's wait by
  // itself when it takes more (see Printer::attention_descriptor).
  echo_.flush();
  if (echo_.on() && echo_.backlog() > 0 && !platform_.printer.attention_descriptor() &&
      (timeout < timeout.zero() || timeout > printer_retry)) {
    timeout = printer_retry;
  }
  while (auto event = platform_.keyboard.read(timeout)) {
    take_event(*event);
    timeout = std::chrono::milliseconds(0);
  }
}

void Console::take_event(const KeyEvent& event) {
  switch (event.kind) {
    case KeyEvent::Kind::f10:
      if (f10_handler_) input_.hold_f10();
      return;
    case KeyEvent::Kind::ctrl_break: input_.hold_break(); return;
    case KeyEvent::Kind::printer_echo: echo_.toggle(); return;
    case KeyEvent::Kind::resize: render(true); return;
    case KeyEvent::Kind::hangup: throw ProgramEnd{hangup_status};
    case KeyEvent::Kind::input_ended: input_.mark_input_ended(); return;
    default: input_.add_key(event); return;
  }
}

void Console::check_f10() {
  if (!input_.f10_held() || !f10_can_act()) return;
  input_.drop_f10();
  const F10Suspension suspension(*this);
  auto handler = f10_handler_;  // the handler may name a new one
  handler();
}

void Console::enable_f10(std::function<void()> handler) {
  f10_handler_ = std::move(handler);
  f10_kept_suspended_ = false;
  check_f10();
}

void Console::disable_f10() {
  f10_handler_ = nullptr;
  f10_kept_suspended_ = false;
  input_.drop_f10();
}

void Console::check_break() {
  if (input_.break_held()) do_break();
}

void Console::do_break() {
  input_.drop_break();
  // "*Break*" starts a row of its own, never over a half-printed line.
  const bool row_blank = screen_.row_text(screen_.row()).find_first_not_of(' ') == std::string::npos;
  if (screen_.column() != 1 || screen_.pending() || !row_blank) say("", true);
  say("*Break*", true);
  end(break_status);
}

KeyEvent Console::read_key() {
  const KeyEvent key = answers().key(*this);
  check_f10();
  return key;
}

KeyEvent Console::read_any_key() { return answers().any_key(*this); }

void Console::discard_keys() { answers().discard_typed_ahead(*this); }

void Console::wait_for_last_key(std::string_view prompt) { answers().last_key(*this, prompt); }

void Console::wait_for_events(std::chrono::milliseconds timeout) {
  render(true);
  {
    const LookTicker::Paused waiting(ticker_);
    take_keyboard_events(timeout);
  }
  if (input_.input_ended()) end_of_input();
  check_f10();
}

void Console::end_of_input() {
  platform_.display.short_note(command_name() + ": the input has ended");
  end(0);
}

void Console::wait_while_working(std::chrono::milliseconds timeout) { answers().wait_while_working(*this, timeout); }

std::string_view Console::way_out() const { return answers().way_out(); }

void Console::pause(std::chrono::milliseconds duration) {
  render(true);
  const LookTicker::Paused waiting(ticker_);
  const auto until = std::chrono::steady_clock::now() + duration;
  for (auto now = std::chrono::steady_clock::now(); now < until; now = std::chrono::steady_clock::now()) {
    take_keyboard_events(std::chrono::ceil<std::chrono::milliseconds>(until - now));
  }
  take_keyboard_events(std::chrono::milliseconds(0));
}

}  // namespace console
