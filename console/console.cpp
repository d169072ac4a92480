#include "console/console.h"

#include <cctype>
#include <cstdio>
#include <exception>
#include <thread>

#include "console/cp437.h"
#include "console/format.h"
#include "console/worker_thread.h"

namespace console {

namespace {

// Stable addresses of the console's own fatal errors.
constexpr std::uint32_t shell_address = 0x1A20'03C4;

constexpr int break_status = 130;
// While the printer has not taken all the echo, a wait for keys offers it
// the rest again after this long.
constexpr std::chrono::milliseconds printer_retry{100};
// Between two looks at the keyboard while the program waits for the printer.
constexpr std::chrono::milliseconds printer_wait_step{20};
// On row 25 while the program waits for the printer.
constexpr std::string_view printer_wait_note = " WAITING FOR THE PRINTER (Ctrl-P: ECHO OFF) ";
constexpr int hangup_status = 129;

}  // namespace

void raise_fatal(std::string_view message, std::uint32_t address) {
  throw FatalError{std::string(message), address};
}

Console::Console(Platform& platform, std::string program_name)
    : platform_(platform),
      program_name_(std::move(program_name)),
      ticker_(look_due_, platform.keyboard_interval),
      echo_(screen_, platform.printer, platform.display, look_due_) {
  screen_.add_observer(platform.transcript);
}

std::string Console::command_name() const {
  std::string name = program_name_;
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

Console::~Console() = default;

// ---------------------------------------------------------------- output

void Console::clear_screen() {
  screen_.clear();
  step_boundary();
}

void Console::locate(int row, int column) {
  screen_.locate(row, column);
  step_boundary();
}

void Console::locate_column(int column) {
  screen_.locate_column(column);
  step_boundary();
}

void Console::set_colours(int foreground, int background) {
  screen_.set_attribute(make_attribute(foreground, background));
  step_boundary();
}

void Console::print(std::string_view text) {
  say(text, false);
  step_boundary();
}

void Console::print_line(std::string_view text) {
  say(text, true);
  step_boundary();
}

void Console::print_integer(long value) {
  // Formatted on the stack: this runs for every number of every combination.
  const IntegerText formatted(value);
  const std::string_view text = formatted.text();
  screen_.put_number(text);
  step_boundary();
}

void Console::print_real(double value) {
  screen_.put_number(format_real(value));
  step_boundary();
}

void Console::end_line() {
  say({}, true);
  step_boundary();
}

void Console::end_output_line() {
  screen_.output_line_end();
  step_boundary();
}

void Console::render(bool now) {
  if (!now && screen_.version() == rendered_version_) return;
  platform_.display.render(screen_, cursor_visible_);
  rendered_version_ = screen_.version();
  last_render_ = std::chrono::steady_clock::now();
}

// ---------------------------------------------------------------- the F10 event and the keyboard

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
// that stood there before comes back then, unless the printer's failure
// was told meanwhile.
void Console::wait_for_printer() {
  if (!f10_can_act() || !echo_.behind()) return;
  render(false);
  struct WaitNote {
    Console& console;
    const std::size_t failures_before = console.echo_.failures_told();
    bool shown = false;
    ~WaitNote() {
      if (shown && console.echo_.failures_told() == failures_before) {
        console.platform_.display.lasting_note(console.lasting_note_);
      }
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
  // Also with nothing to hand over: a printer that failed is told at once.
  if (echo_.on()) {
    echo_.flush();
    if (echo_.on() && echo_.backlog() > 0 && (timeout < timeout.zero() || timeout > printer_retry)) {
      timeout = printer_retry;
    }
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
    case KeyEvent::Kind::ctrl_break:
      input_.hold_break();
      return;
    case KeyEvent::Kind::printer_echo:
      echo_.toggle();
      return;
    case KeyEvent::Kind::resize:
      render(true);
      return;
    case KeyEvent::Kind::hangup:
      throw ProgramEnd{hangup_status};
    case KeyEvent::Kind::input_ended:
      input_.mark_input_ended();
      return;
    default:
      input_.add_key(event);
      return;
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
  check_f10();
}

void Console::disable_f10() {
  f10_handler_ = nullptr;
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
  if (platform_.plain) {
    const KeyEvent key = plain_key();
    check_f10();
    return key;
  }
  render(true);
  {
    const LookTicker::Paused waiting(ticker_);
    while (!input_.has_key()) take_keyboard_events(no_timeout);
  }
  const KeyEvent key = input_.take_key();
  check_f10();
  return key;
}

KeyEvent Console::read_any_key() {
  if (platform_.plain) return plain_key();
  render(true);
  const LookTicker::Paused waiting(ticker_);
  for (;;) {
    if (input_.has_key()) return input_.take_key();
    const auto event = platform_.keyboard.read(no_timeout);
    if (!event) {
      echo_.flush();
      continue;
    }
    switch (event->kind) {
      case KeyEvent::Kind::resize:
        render(true);
        continue;
      case KeyEvent::Kind::hangup:
        throw ProgramEnd{hangup_status};
      default:
        return *event;
    }
  }
}

void Console::discard_keys() {
  // The lines of a script are answers, never keys typed ahead.
  if (platform_.plain) return;
  take_keyboard_events(std::chrono::milliseconds(0));
  input_.discard_keys();
  step_boundary();
}

void Console::wait_for_events(std::chrono::milliseconds timeout) {
  render(true);
  {
    const LookTicker::Paused waiting(ticker_);
    take_keyboard_events(timeout);
  }
  if (input_.input_ended()) end_of_input();
  check_f10();
}

void Console::wait_while_working(std::chrono::milliseconds timeout) {
  if (!platform_.plain) {
    wait_for_events(timeout);
    return;
  }
  std::this_thread::sleep_for(timeout);
  step_boundary();
}

void Console::lasting_note(std::string_view text) {
  lasting_note_ = text;
  platform_.display.lasting_note(text);
}

void Console::clear_lasting_note() {
  lasting_note_.clear();
  platform_.display.lasting_note({});
}

void Console::short_note(std::string_view text) { platform_.display.short_note(text); }

void Console::tell_after_end(std::string_view text) { platform_.display.after_end(text); }

LastingNote::~LastingNote() {
  if (shown_) console_.clear_lasting_note();
}

void LastingNote::show(std::string_view text) {
  console_.lasting_note(text);
  shown_ = true;
}

void Console::pause(std::chrono::milliseconds duration) {
  render(true);
  const LookTicker::Paused waiting(ticker_);
  const auto until = std::chrono::steady_clock::now() + duration;
  for (auto now = std::chrono::steady_clock::now(); now < until; now = std::chrono::steady_clock::now()) {
    take_keyboard_events(std::chrono::ceil<std::chrono::milliseconds>(until - now));
  }
  take_keyboard_events(std::chrono::milliseconds(0));
}

void Console::say(std::string_view text, bool line_end) {
  screen_.put_text(text);
  if (line_end) screen_.line_end();
}

// ---------------------------------------------------------------- sound, clock, shell

void Console::play(std::string_view music) {
  check_break();
  render(true);
  sound(parse_tune(music, tune_state_));
  take_keyboard_events(std::chrono::milliseconds(0));
  check_break();
  check_f10();
}

// The keyboard is read while the notes sound, so that Ctrl-Break stops
// them at once; a lost terminal ends the program once the sound is off.
void Console::sound(const std::vector<Note>& notes) {
  std::exception_ptr lost;
  platform_.speaker.play(notes, [&] {
    if (!lost && !input_.break_held()) {
      try {
        take_keyboard_events(std::chrono::milliseconds(0));
      } catch (const ProgramEnd&) {
        lost = std::current_exception();
      }
    }
    return !lost && !input_.break_held();
  });
  if (lost) std::rethrow_exception(lost);
}

float Console::time_of_day() {
  const float seconds = static_cast<float>(platform_.clock.seconds_since_midnight());
  step_boundary();
  return seconds;
}

std::string Console::date() {
  const Date d = platform_.clock.today();
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d-%02d-%04d", d.month % 100, d.day % 100, d.year % 10000);
  step_boundary();
  return buffer;
}

void Console::shell() {
  render(true);
  platform_.display.suspend();
  std::string why;
  const Shell::Result result = [&] {
    const LookTicker::Paused waiting(ticker_);
    return platform_.shell.run_interactive(why);
  }();
  platform_.display.resume(screen_);
  rendered_version_ = screen_.version();
  if (result != Shell::Result::finished) {
    // Why the interpreter did not start, on a row of its own just above
    // the report (whose line end closes it); in plain mode, where printed
    // text is the transcript, a note.
    if (!why.empty()) {
      if (platform_.plain) {
        short_note(why);
      } else {
        if (screen_.column() != 1 || screen_.pending()) say("", true);
        say(utf8_to_cp437(why), false);
      }
    }
    raise_fatal(result == Shell::Result::out_of_memory ? "Out of memory" : "Illegal function call",
                shell_address);
  }
  // A termination signal that came while the interpreter ran ends the
  // program now, before anything more is shown.
  look_due_.store(true, std::memory_order_relaxed);
  step_boundary();
}

std::thread Console::start_thread(std::function<void()> work) {
  return platform_.start_thread ? platform_.start_thread(std::move(work)) : start_worker(std::move(work));
}

void Console::end(int status) {
  render(true);
  throw ProgramEnd{status};
}

}  // namespace console
