/*
 * Carries out a program's output, notes, sound, clock reads and shell calls on one screen held in
 * memory and on the platform behind it. The output methods change screen_ and then call
 * step_boundary(), while render() is what hands the screen to the display. Methods that block or
 * leave, such as play(), shell() and end(), render first so that the display is current. The
 * program is left by exception: FatalError for an error, ProgramEnd with a status for an ordinary
 * end.
 */
#include "console/console.h"

#include <cstdio>
#include <exception>

#include "console/cp437.h"
#include "console/format.h"

namespace console {

namespace {

// Stable addresses of the console's own fatal errors.
constexpr std::uint32_t shell_address = 0x1A20'03C4;

}  // namespace

void raise_fatal(std::string_view message, std::uint32_t address) { throw FatalError{std::string(message), address}; }

// The ticker and the echo are both given look_due_, the same flag that shell() sets by hand.
Console::Console(Platform& platform, std::string program_name)
    : platform_(platform),
      program_name_(std::move(program_name)),
      ticker_(look_due_, platform.keyboard_interval, platform.start_thread),
      echo_(screen_, platform.printer, platform.display, look_due_) {
  platform.display.observe(screen_);
}

std::string Console::command_name() const { return command_name_of(program_name_); }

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

void Console::print_integer(std::int64_t value) {
  // Formatted on the stack: this runs for every number of every combination.
  const IntegerText formatted(value);
  // The view depends on `formatted`, which has to outlive the put_number call.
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
  // Versions count changes of the screen only, so a change of cursor_visible_ alone is not drawn
  // unless `now` is true.
  if (!now && screen_.version() == rendered_version_) return;
  platform_.display.render(screen_, cursor_visible_);
  rendered_version_ = screen_.version();
  last_render_ = std::chrono::steady_clock::now();
}

// ---------------------------------------------------------------- notes

void Console::lasting_note(std::string_view text) {
  // The text and its kind are kept so that show_lasting_note_again() can repeat the note in the
  // form it was first given.
  lasting_note_ = text;
  lasting_note_provisional_ = false;
  platform_.display.lasting_note(text);
}

void Console::provisional_note(std::string_view text) {
  lasting_note_ = text;
  lasting_note_provisional_ = true;
  platform_.display.provisional_note(text);
}

void Console::clear_lasting_note() {
  lasting_note_.clear();
  lasting_note_provisional_ = false;
  platform_.display.lasting_note({});
}

void Console::show_lasting_note_again() {
  if (lasting_note_provisional_) {
    platform_.display.provisional_note(lasting_note_);
  } else {
    platform_.display.lasting_note(lasting_note_);
  }
}

void Console::report(std::string_view line, const std::function<void()>& on_screen) {
  platform_.display.report(line, on_screen);
}

void Console::short_note(std::string_view text) { platform_.display.short_note(text); }

void Console::tell_after_end(std::string_view text) { platform_.display.after_end(text); }

LastingNote::~LastingNote() {
  // Clears whatever note is current, even one set by other code since; an object that showed
  // nothing leaves the console's note alone.
  if (shown_) console_.clear_lasting_note();
}

void LastingNote::show(std::string_view text) {
  console_.lasting_note(text);
  shown_ = true;
}

void LastingNote::show_provisional(std::string_view text) {
  console_.provisional_note(text);
  shown_ = true;
}

// Takes no step_boundary() itself: the callers add it, and shell() can write its failure text
// without one.
void Console::say(std::string_view text, bool line_end) {
  screen_.put_text(text);
  if (line_end) screen_.line_end();
}

// ---------------------------------------------------------------- sound, clock, shell

void Console::play(std::string_view music) {
  check_break();
  render(true);
  sound(parse_tune(music, tune_state_));
  // Zero wait: picks up keys already there, even when the tune had no notes, so that the two
  // checks below see them.
  take_keyboard_events(std::chrono::milliseconds(0));
  check_break();
  check_f10();
}

// The keyboard is waited for while the notes sound, so that Ctrl-Break
// stops them at once; a lost terminal ends the program once the sound is
// off. Nothing else wakes the program meanwhile: the ticker is paused.
void Console::sound(const std::vector<Note>& notes) {
  const LookTicker::Paused waiting(ticker_);
  // ProgramEnd is held here rather than thrown through the speaker, whose play() can then return
  // in its normal way before the rethrow.
  std::exception_ptr lost;
  platform_.speaker.play(notes, [&](std::chrono::milliseconds wait) {
    if (!lost && !input_.break_held()) {
      try {
        take_keyboard_events(wait);
      } catch (const ProgramEnd&) {
        lost = std::current_exception();
      }
    }
    // False stops the notes; once it has been returned for a lost terminal, the keyboard is not
    // read again.
    return !lost && !input_.break_held();
  });
  if (lost) std::rethrow_exception(lost);
}

float Console::time_of_day() {
  // Single precision steps by 1/256 s this late in the day: 45296.78 becomes 45296.78125.
  const float seconds = static_cast<float>(platform_.clock.seconds_since_midnight());
  step_boundary();
  return seconds;
}

std::string Console::date() {
  const Date d = platform_.clock.today();
  // The remainders bound each field, so the text is 10 characters, as in 03-07-2024, and even
  // negative fields fit in the 16 bytes.
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d-%02d-%04d", d.month % 100, d.day % 100, d.year % 10000);
  step_boundary();
  return buffer;
}

void Console::shell() {
  render(true);
  platform_.display.suspend();
  const std::optional<Shell::Failure> failure = [&] {
    // The pause ends with the lambda, so the ticker runs again before the display resumes.
    const LookTicker::Paused waiting(ticker_);
    return platform_.shell.run_interactive();
  }();
  platform_.display.resume(screen_);
  // resume() was given this screen, so it counts as drawn and the next render(false) skips it
  // unless something changes.
  rendered_version_ = screen_.version();
  if (failure) {
    // Why the interpreter did not start, on a row of its own just above
    // the report (whose line end closes it).
    if (!failure->why.empty()) {
      report(failure->why, [&] {
        // An unfinished row is closed first; at column 1 with nothing pending, a line end would
        // only add an empty row.
        if (screen_.column() != 1 || screen_.pending()) say("", true);
        say(utf8_to_cp437(failure->why), false);
      });
    }
    raise_fatal(failure->cause == Shell::Failure::Cause::out_of_memory ? "Out of memory" : "Illegal function call",
                shell_address);
  }
  // A termination signal that came while the interpreter ran ends the
  // program now, before anything more is shown.
  look_due_.store(true, std::memory_order_relaxed);
  step_boundary();
}

void Console::end(int status) {
  render(true);
  throw ProgramEnd{status};
}

}  // namespace console
