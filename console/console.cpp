#include "console/console.h"

#include <cctype>
#include <cstdio>
#include <exception>
#include <thread>

#include "console/cp437.h"
#include "console/format.h"

namespace console {

namespace {

// Stable addresses of the console's own fatal errors.
constexpr std::uint32_t shell_address = 0x1A20'03C4;

// Keys typed ahead while the program works; a line entry takes keys beyond
// that (a paste), up to a bound that only a runaway input reaches.
constexpr std::size_t type_ahead_limit = 64;
constexpr std::size_t entry_type_ahead_limit = 64 * 1024;
constexpr int break_status = 130;
// While the printer has not taken all the echo, a wait for keys offers it
// the rest again after this long.
constexpr std::chrono::milliseconds printer_retry{100};
constexpr int hangup_status = 129;

}  // namespace

void raise_fatal(std::string_view message, std::uint32_t address) {
  throw FatalError{std::string(message), address};
}

Console::Console(Platform& platform, std::string program_name)
    : platform_(platform),
      program_name_(std::move(program_name)),
      ticker_(look_due_, platform.keyboard_interval, platform.start_thread) {
  screen_.set_observer(platform.transcript);
}

std::string Console::command_name() const {
  std::string name = program_name_;
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

Console::~Console() {
  if (printer_echo_) platform_.printer.close();
}

// ---------------------------------------------------------------- output

void Console::clear_screen() {
  screen_.clear();
  poll();
}

void Console::locate(int row, int column) {
  screen_.locate(row, column);
  poll();
}

void Console::locate_column(int column) {
  screen_.locate_column(column);
  poll();
}

void Console::set_colours(int foreground, int background) {
  screen_.set_attribute(make_attribute(foreground, background));
  poll();
}

void Console::print(std::string_view text) {
  say(text, false);
  poll();
}

void Console::print_line(std::string_view text) {
  say(text, true);
  poll();
}

void Console::print_integer(long value) {
  // Formatted on the stack: this runs for every number of every combination.
  const IntegerText formatted(value);
  const std::string_view text = formatted.text();
  screen_.put_number(text);
  if (printer_echo_) echo_to_printer(text);
  poll();
}

void Console::print_real(double value) {
  const std::string text = format_real(value);
  screen_.put_number(text);
  if (printer_echo_) echo_to_printer(text);
  poll();
}

void Console::end_line() {
  say({}, true);
  poll();
}

void Console::end_output_line() {
  screen_.output_line_end();
  if (printer_echo_) echo_line_end();
  poll();
}

void Console::refresh() { render(true); }

void Console::render(bool now) {
  if (!now && screen_.version() == rendered_version_) return;
  platform_.display.render(screen_, cursor_visible_);
  rendered_version_ = screen_.version();
  last_render_ = std::chrono::steady_clock::now();
}

// ---------------------------------------------------------------- the F10 event and the keyboard

void Console::poll_slowly() {
  if (ticker_.running()) look_due_.store(false, std::memory_order_relaxed);
  take_keyboard_events(std::chrono::milliseconds(0));
  if (std::chrono::steady_clock::now() - last_render_ >= platform_.render_interval) render(false);
  if (printer_echo_) wait_for_printer();
  check_f10();
}

void Console::take_keyboard_events(std::chrono::milliseconds timeout) {
  // Also with nothing to hand over: a printer that failed is told at once.
  if (printer_echo_) {
    flush_printer();
    if (printer_echo_ && platform_.printer.backlog() > 0 && (timeout < timeout.zero() || timeout > printer_retry)) {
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
      if (f10_enabled_) f10_pending_ = true;
      return;
    case KeyEvent::Kind::ctrl_break:
      break_pending_ = true;
      return;
    case KeyEvent::Kind::printer_echo:
      toggle_printer_echo();
      return;
    case KeyEvent::Kind::resize:
      render(true);
      return;
    case KeyEvent::Kind::hangup:
      throw ProgramEnd{hangup_status};
    case KeyEvent::Kind::input_ended:
      input_ended_ = true;
      return;
    default:
      if (type_ahead_.size() < (entering_line_ ? entry_type_ahead_limit : type_ahead_limit)) {
        type_ahead_.push_back(event);
      } else if (entering_line_) {
        keys_refused_ = true;
      }
      return;
  }
}

void Console::check_f10() {
  if (!f10_pending_ || !f10_enabled_ || f10_suspended_ || !f10_handler_) return;
  f10_pending_ = false;
  const F10Suspension suspension(*this);
  auto handler = f10_handler_;  // the handler may name a new one
  handler();
}

void Console::enable_f10(std::function<void()> handler) {
  f10_handler_ = std::move(handler);
  f10_enabled_ = true;
  check_f10();
}

void Console::disable_f10() {
  f10_enabled_ = false;
  f10_pending_ = false;
}

void Console::check_break() {
  if (break_pending_) do_break();
}

void Console::do_break() {
  break_pending_ = false;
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
    while (type_ahead_.empty()) take_keyboard_events(no_timeout);
  }
  const KeyEvent key = type_ahead_.front();
  type_ahead_.pop_front();
  check_f10();
  return key;
}

KeyEvent Console::read_any_key() {
  if (platform_.plain) return plain_key();
  render(true);
  const LookTicker::Paused waiting(ticker_);
  for (;;) {
    if (!type_ahead_.empty()) {
      const KeyEvent key = type_ahead_.front();
      type_ahead_.pop_front();
      return key;
    }
    const auto event = platform_.keyboard.read(no_timeout);
    if (!event) {
      if (printer_echo_) flush_printer();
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
  type_ahead_.clear();
  poll();
}

void Console::wait_for_events(std::chrono::milliseconds timeout) {
  render(true);
  {
    const LookTicker::Paused waiting(ticker_);
    take_keyboard_events(timeout);
  }
  if (input_ended_) end_of_input();
  check_f10();
}

void Console::wait_while_working(std::chrono::milliseconds timeout) {
  if (!platform_.plain) {
    wait_for_events(timeout);
    return;
  }
  std::this_thread::sleep_for(timeout);
  poll();
}

void Console::show_note(std::string_view text) {
  lasting_note_ = text;
  platform_.display.lasting_note(text);
}

void Console::clear_note() {
  lasting_note_.clear();
  platform_.display.lasting_note({});
}

void Console::note(std::string_view text) { platform_.display.notify(text); }

void Console::tell_after_end(std::string_view text) { platform_.display.after_end(text); }

NoteGuard::~NoteGuard() {
  if (shown_) console_.clear_note();
}

void NoteGuard::show(std::string_view text) {
  console_.show_note(text);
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
  if (printer_echo_) {
    echo_to_printer(text);
    if (line_end) echo_line_end();
  }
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
    if (!lost && !break_pending_) {
      try {
        take_keyboard_events(std::chrono::milliseconds(0));
      } catch (const ProgramEnd&) {
        lost = std::current_exception();
      }
    }
    return !lost && !break_pending_;
  });
  if (lost) std::rethrow_exception(lost);
}

float Console::time_of_day() {
  const float seconds = static_cast<float>(platform_.clock.seconds_since_midnight());
  poll();
  return seconds;
}

std::string Console::date() {
  const Date d = platform_.clock.today();
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d-%02d-%04d", d.month % 100, d.day % 100, d.year % 10000);
  poll();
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
        note(why);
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
  poll();
}

void Console::end(int status) {
  render(true);
  throw ProgramEnd{status};
}

}  // namespace console
