#include "console/console.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <exception>
#include <thread>

#include "console/cp437.h"
#include "console/format.h"
#include "console/number_entry.h"

namespace console {

namespace {

// Stable addresses of the console's own fatal errors.
constexpr std::uint32_t shell_address = 0x1A20'03C4;

constexpr std::size_t longest_entry = 255;
// Keys typed ahead while the program works; a line entry takes keys beyond
// that (a paste), up to a bound that only a runaway input reaches.
constexpr std::size_t type_ahead_limit = 64;
constexpr std::size_t entry_type_ahead_limit = 64 * 1024;
// The sound of a refused key.
const std::vector<Note> refusal_beep = {Note{800.0, 0.125, 0.125}};
constexpr int break_status = 130;
constexpr int hangup_status = 129;
// Between two looks at the keyboard while the program waits for the printer.
constexpr std::chrono::milliseconds printer_wait_step{20};

bool is_printable(std::uint8_t c) { return c >= 32 && c != 127; }

}  // namespace

void raise_fatal(std::string_view message, std::uint32_t address) {
  throw FatalError{std::string(message), address};
}

Console::Console(Platform& platform, std::string program_name)
    : platform_(platform),
      program_name_(std::move(program_name)),
      ticker_(look_due_, platform.keyboard_interval) {
  screen_.set_observer(platform.transcript);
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
  if (printer_echo_ && platform_.printer.backlog() > 0) flush_printer();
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
  while (type_ahead_.empty()) take_keyboard_events(std::chrono::milliseconds(100));
  const KeyEvent key = type_ahead_.front();
  type_ahead_.pop_front();
  check_f10();
  return key;
}

KeyEvent Console::read_any_key() {
  if (platform_.plain) return plain_key();
  render(true);
  for (;;) {
    if (!type_ahead_.empty()) {
      const KeyEvent key = type_ahead_.front();
      type_ahead_.pop_front();
      return key;
    }
    const auto event = platform_.keyboard.read(std::chrono::milliseconds(100));
    if (!event) continue;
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
  take_keyboard_events(timeout);
  if (input_ended_) end_of_input();
  check_f10();
}

std::string Console::plain_line() {
  std::string text;
  for (;;) {
    while (!type_ahead_.empty()) {
      const KeyEvent key = type_ahead_.front();
      type_ahead_.pop_front();
      if (key.kind != KeyEvent::Kind::character) continue;
      if (key.code == 13 || key.code == 10) return text;
      if (text.size() < longest_entry) text += static_cast<char>(key.code);
    }
    // A last line without its line end still counts.
    if (input_ended_) {
      if (!text.empty()) return text;
      end_of_input();
    }
    take_keyboard_events(std::chrono::milliseconds(100));
  }
}

KeyEvent Console::plain_key() {
  const std::string line = plain_line();
  return KeyEvent::character(line.empty() ? 13 : static_cast<std::uint8_t>(line[0]));
}

void Console::end_of_input() {
  std::string name = program_name_;
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  platform_.display.notify(name + ": the input has ended");
  end(0);
}

void Console::show_note(std::string_view text) { platform_.display.lasting_note(text); }

void Console::clear_note() { platform_.display.lasting_note({}); }

void Console::note(std::string_view text) { platform_.display.notify(text); }

NoteGuard::~NoteGuard() {
  if (shown_) console_.clear_note();
}

void NoteGuard::show(std::string_view text) {
  console_.show_note(text);
  shown_ = true;
}

void Console::pause(std::chrono::milliseconds duration) {
  render(true);
  const auto until = std::chrono::steady_clock::now() + duration;
  while (std::chrono::steady_clock::now() < until) {
    take_keyboard_events(std::chrono::milliseconds(0));
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  take_keyboard_events(std::chrono::milliseconds(0));
}

// ---------------------------------------------------------------- line entry

// Edits one line in place after the "? ": printable keys insert at the
// cursor, Backspace and Delete remove, Left/Right/Home/End move, Esc clears,
// Enter ends. A long line runs over several rows; a scroll caused by it moves
// its start up.
std::string Console::read_line() {
  // A pending cursor (the prompt ended in column 80) is resolved now; an
  // empty line then needs no line end of its own.
  const bool started_pending = screen_.pending();
  if (started_pending) screen_.line_end();
  if (platform_.plain) {
    // The line as it came, shown once, without editing.
    const std::string text = plain_line();
    screen_.put_text(text);
    if (!(started_pending && text.empty())) screen_.line_end();
    return text;
  }
  // Cell index of the line's first character (row 1, column 1 is 0); it goes
  // negative when the line has scrolled its start off the screen.
  long origin = static_cast<long>(screen_.row() - 1) * Screen::columns + (screen_.column() - 1);
  std::string text;
  std::size_t cursor = 0;
  std::size_t drawn = 0;  // characters on screen, the blanks of erased ones included

  const auto place = [&](long cell) {
    cell = std::clamp(cell, 0L, static_cast<long>(Screen::scroll_rows) * Screen::columns - 1);
    screen_.locate(static_cast<int>(cell / Screen::columns) + 1,
                   static_cast<int>(cell % Screen::columns) + 1);
  };
  const auto draw = [&](std::string_view shown) {
    const auto first = static_cast<std::size_t>(std::max(0L, -origin));
    place(origin + static_cast<long>(first));
    if (first >= shown.size()) return;
    const auto scrolls_before = screen_.scroll_count();
    screen_.put_text(shown.substr(first));
    origin -= static_cast<long>(screen_.scroll_count() - scrolls_before) * Screen::columns;
  };
  const auto redraw = [&] {
    std::string shown = text;
    if (drawn > text.size()) shown.append(drawn - text.size(), ' ');
    draw(shown);
    drawn = text.size();
    place(origin + static_cast<long>(cursor));
  };

  cursor_visible_ = true;
  entering_line_ = true;
  struct EntryEnd {
    bool& flag;
    ~EntryEnd() { flag = false; }
  } entry_end{entering_line_};
  // A burst of keys (a paste) is taken whole; what the entry cannot take is
  // refused with one beep for the burst.
  bool beeped = false;
  const auto refuse = [&] {
    if (!beeped) sound(refusal_beep);
    beeped = true;
  };
  for (;;) {
    if (keys_refused_) refuse();  // more than even an entry holds
    keys_refused_ = false;
    if (type_ahead_.empty()) beeped = false;
    render(true);
    while (type_ahead_.empty()) {
      take_keyboard_events(std::chrono::milliseconds(100));
      if (break_pending_) {
        cursor_visible_ = false;
        draw(text);
        do_break();
      }
    }
    const KeyEvent key = type_ahead_.front();
    type_ahead_.pop_front();
    switch (key.kind) {
      case KeyEvent::Kind::character:
        if (key.code == 13 || key.code == 10) {
          cursor_visible_ = false;
          redraw();
          draw(text);  // leaves the cursor where the text ends, pending included
          if (!(started_pending && text.empty())) screen_.line_end();
          if (printer_echo_) {
            echo_to_printer(text);
            echo_line_end();
          }
          return text;
        }
        if (key.code == 8 || key.code == 127) {
          if (cursor > 0) text.erase(--cursor, 1);
        } else if (key.code == 27) {
          text.clear();
          cursor = 0;
        } else if (is_printable(key.code)) {
          if (text.size() < longest_entry) {
            text.insert(cursor++, 1, static_cast<char>(key.code));
          } else {
            refuse();
          }
        }
        break;
      case KeyEvent::Kind::left:
        if (cursor > 0) --cursor;
        break;
      case KeyEvent::Kind::right:
        if (cursor < text.size()) ++cursor;
        break;
      case KeyEvent::Kind::home:
        cursor = 0;
        break;
      case KeyEvent::Kind::end:
        cursor = text.size();
        break;
      case KeyEvent::Kind::delete_key:
        if (cursor < text.size()) text.erase(cursor, 1);
        break;
      default:
        break;
    }
    redraw();
  }
}

void Console::say(std::string_view text, bool line_end) {
  screen_.put_text(text);
  if (line_end) screen_.line_end();
  if (printer_echo_) {
    echo_to_printer(text);
    if (line_end) echo_line_end();
  }
}

// One number entry as a single step: the F10 event acts only once it is
// complete, bad entries and their "Redo from start" included.
void Console::read_entry(const std::function<EntryVerdict(std::string_view)>& accept) {
  for (;;) {
    say("? ", false);
    // A break held from before shows after the prompt, as one typed here.
    check_break();
    const EntryVerdict verdict = accept(read_line());
    if (verdict == EntryVerdict::ok) break;
    if (verdict == EntryVerdict::overflow) say("Overflow", true);
    say("Redo from start", true);
  }
  check_f10();
}

std::int16_t Console::read_integer() {
  std::int16_t value = 0;
  read_entry([&](std::string_view line) {
    const IntegerEntry entry = parse_integer_entry(line);
    value = entry.value;
    return entry.verdict;
  });
  return value;
}

float Console::read_single() {
  float value = 0;
  read_entry([&](std::string_view line) {
    const SingleEntry entry = parse_single_entry(line);
    value = entry.value;
    return entry.verdict;
  });
  return value;
}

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
    platform_.display.notify("Printer echo is off: " + why);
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
    platform_.printer.close();
    platform_.display.notify("Printer echo is off: " + *failure);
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
void Console::wait_for_printer() {
  if (!f10_enabled_ || f10_suspended_ || !f10_handler_) return;
  if (platform_.printer.backlog() <= printer_backlog_limit) return;
  render(false);
  while (printer_echo_ && !f10_pending_ && platform_.printer.backlog() > printer_backlog_limit) {
    platform_.printer.wait_writable(printer_wait_step);
    flush_printer();
    take_keyboard_events(std::chrono::milliseconds(0));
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
  const Shell::Result result = platform_.shell.run_interactive();
  platform_.display.resume(screen_);
  rendered_version_ = screen_.version();
  switch (result) {
    case Shell::Result::finished:
      break;
    case Shell::Result::out_of_memory:
      raise_fatal("Out of memory", shell_address);
    case Shell::Result::cannot_start:
      raise_fatal("Illegal function call", shell_address);
  }
  poll();
}

void Console::end(int status) {
  render(true);
  throw ProgramEnd{status};
}

}  // namespace console
