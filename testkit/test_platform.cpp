/*
 * Runs a program against a scripted keyboard, a recorded speaker and a screen whose last state is
 * kept. Tests queue key steps, some with a condition, and read hands them out in order as the
 * program asks for input. The conditions come from shows, lines_printed and tune_begun, which look
 * at what the program has put out so far. run_scenario starts the program and gathers its status
 * and final screen, also when the script runs out first.
 */
#include "testkit/test_platform.h"

#include <map>
#include <stdexcept>

#include "console/cp437.h"
#include "console/program.h"

namespace testkit {

// Steps without a condition are given to a read that waits, not to a poll with a time-out of zero.
ScriptedKeyboard& ScriptedKeyboard::type(std::string_view characters) {
  for (char c : characters) script_.push_back({console::KeyEvent::character(static_cast<std::uint8_t>(c)), nullptr});
  return *this;
}

ScriptedKeyboard& ScriptedKeyboard::keys(std::string_view notation) {
  using Kind = console::KeyEvent::Kind;
  // clang-format off
  static const std::map<std::string, console::KeyEvent, std::less<>> named = {
      {"Enter", console::KeyEvent::character(13)},  {"Esc", console::KeyEvent::character(27)},
      {"Bksp", console::KeyEvent::character(8)},    {"Left", console::KeyEvent::of(Kind::left)},
      {"Right", console::KeyEvent::of(Kind::right)}, {"Home", console::KeyEvent::of(Kind::home)},
      {"End", console::KeyEvent::of(Kind::end)},    {"Del", console::KeyEvent::of(Kind::delete_key)},
      {"Up", console::KeyEvent::of(Kind::other_extended, 72)}, {"F10", console::KeyEvent::of(Kind::f10)},
      {"Break", console::KeyEvent::of(Kind::ctrl_break)},      {"PrtSc", console::KeyEvent::of(Kind::printer_echo)},
  };
  // clang-format on
  for (std::size_t i = 0; i < notation.size(); ++i) {
    // A doubled brace types one brace and skips the second; other characters stand for themselves.
    // So "5{Enter}" is two steps, 5 and character 13.
    if (notation[i] != '{' || notation.substr(i, 2) == "{{") {
      type(notation.substr(i, 1));
      if (notation[i] == '{') ++i;
      continue;
    }
    const std::size_t close = notation.find('}', i);
    // A brace that is never closed is treated like an unknown name and throws.
    const auto key = close == std::string_view::npos ? named.end() : named.find(notation.substr(i + 1, close - i - 1));
    if (key == named.end()) throw std::invalid_argument("unknown key in " + std::string(notation));
    press(key->second);
    i = close;
  }
  return *this;
}

ScriptedKeyboard& ScriptedKeyboard::answers(std::initializer_list<std::string_view> answers) {
  for (const std::string_view answer : answers) type(answer).type("\r");
  return *this;
}

ScriptedKeyboard& ScriptedKeyboard::press(console::KeyEvent key) {
  script_.push_back({key, nullptr});
  return *this;
}

// The condition that always holds lets even a poll take the key, as if it had been typed before
// the program looked.
ScriptedKeyboard& ScriptedKeyboard::press_ahead(console::KeyEvent key) {
  return press_when(key, [] { return true; });
}

ScriptedKeyboard& ScriptedKeyboard::type_ahead(std::string_view characters) {
  for (char c : characters) press_ahead(console::KeyEvent::character(static_cast<std::uint8_t>(c)));
  return *this;
}

// The condition binds waiting reads too: one that arrives before it holds ends the script instead
// of waiting for it.
ScriptedKeyboard& ScriptedKeyboard::press_when(console::KeyEvent key, std::function<bool()> happened) {
  script_.push_back({key, std::move(happened)});
  return *this;
}

// A time-out of zero is a poll; a positive or negative one is a wait, but only the positive ones
// are counted in timed_waits.
std::optional<console::KeyEvent> ScriptedKeyboard::read(std::chrono::milliseconds timeout) {
  const bool waiting = timeout.count() != 0;
  if (timeout.count() > 0) ++timed_waits;
  if (waiting && while_waiting) while_waiting();
  if (!script_.empty()) {
    const Step& head = script_.front();
    if (head.happened ? head.happened() : waiting) {
      // Copied before the pop, which destroys the step that head refers to.
      const console::KeyEvent key = head.key;
      script_.pop_front();
      idle_ = 0;
      return key;
    }
  }
  // No key can come during a wait, so it ends the run at once rather than hang. Polls may go
  // unanswered idle_limit times in a row, and the next one throws; a delivered key starts that
  // count again.
  if (waiting || ++idle_ > idle_limit) throw ScriptExhausted{};
  return std::nullopt;
}

void RecordingSpeaker::play(const std::vector<console::Note>& notes,
                            const std::function<bool(std::chrono::milliseconds)>& listen) {
  tunes.push_back(notes);
  screens.push_back(display != nullptr && display->shown != nullptr ? *display->shown : console::Screen{});
  // Entered before the first call of listen, so a condition tested from there already finds the
  // tune begun with 0 notes. A note is counted once listen returns true for it.
  sounded.push_back(0);
  while (sounded.back() < notes.size() && listen(std::chrono::milliseconds(0))) ++sounded.back();
}

TestPlatform::TestPlatform() : platform_{display, keyboard, speaker, clock, shell, printer} {
  speaker.display = &display;
}

// The result sticks: once the text was seen it stays found, even after it has scrolled away. Text
// that runs over two rows is not found.
std::function<bool()> TestPlatform::shows(std::string text) const {
  // Looked for again only when the screen has changed.
  return [this, text = std::move(text), seen = std::uint64_t{0}, found = false]() mutable {
    const console::Screen* screen = display.shown;
    if (screen == nullptr || found || screen->version() == seen) return found;
    seen = screen->version();
    for (int row = 1; row <= console::Screen::rows && !found; ++row)
      found = readable_row(*screen, row).find(text) != std::string::npos;
    return found;
  };
}

std::function<bool()> TestPlatform::lines_printed(long count) {
  // The count stands between the screen and the transcript only for the
  // tests that ask for it: the benchmarks on this platform pay nothing.
  display.observer = &output_lines;
  return [this, count] { return output_lines.count >= count; };
}

std::function<bool()> TestPlatform::tune_begun(std::size_t tune, std::size_t notes_sounded) const {
  return [this, tune, notes_sounded] {
    // Tunes count from 1: tune_begun(2, 3) asks whether sounded[1] has reached 3. The size is
    // tested first, so a tune not yet played is not indexed.
    return speaker.sounded.size() >= tune && speaker.sounded[tune - 1] >= notes_sounded;
  };
}

void TestPlatform::plain_mode() {
  keyboard.answering_with = &console::line_answers();
  display.screen_is_output = true;
}

void TestPlatform::plain_mode(console::ScreenObserver& transcript) {
  plain_mode();
  output_lines.transcript = &transcript;
  // A line count already installed stays the observer and has just been given the transcript, so
  // lines_printed may be called before or after this.
  if (display.observer != &output_lines) display.observer = &transcript;
}

std::string readable_row(const console::Screen& screen, int row) {
  std::string text;
  int last = console::Screen::columns;
  while (last > 0 && screen.at(row, last).glyph == ' ') --last;
  for (int c = 1; c <= last; ++c) text += console::cp437_to_utf8(screen.at(row, c).glyph);
  return text;
}

// The text starts at `column`, which must be at least 2, and its bytes are taken as columns. On an
// 80-column screen, column 3 and 5 characters give 1 blank before and 72 after, 80 with both frame
// glyphs. Text too long gets no padding.
std::string framed_row(int column, const std::string& text) {
  const int after = console::Screen::columns - 1 - (column - 1) - static_cast<int>(text.size());
  return "║" + std::string(static_cast<std::size_t>(column - 2), ' ') + text +
         std::string(static_cast<std::size_t>(after > 0 ? after : 0), ' ') + "║";
}

std::string Outcome::row(int r) const { return readable_row(screen, r); }

std::vector<std::string> Outcome::rows() const {
  std::vector<std::string> all;
  for (int r = 1; r <= console::Screen::scroll_rows; ++r) all.push_back(row(r));
  return all;
}

Outcome run_scenario(TestPlatform& test, const std::string& name, const std::function<void(console::Console&)>& body) {
  Outcome outcome;
  try {
    outcome.status = console::run_program(test.platform(), name, body);
  } catch (const ScriptExhausted&) {
  }
  // Taken after the catch as well, so a test can check the screen at which the script ran out; the
  // status then keeps its initial value.
  outcome.screen = test.display.last_screen;
  return outcome;
}

}  // namespace testkit
