#include "console/console.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace console {

namespace {

constexpr std::size_t longest_entry = 255;
// The sound of a refused key.
const std::vector<Note> refusal_beep = {Note{800.0, 0.125, 0.125}};

bool is_printable(std::uint8_t c) { return c >= 32 && c != 127; }

}  // namespace

// ---------------------------------------------------------------- line entry

// Edits one line in place after the "? ": printable keys insert at the
// cursor, Backspace and Delete remove, Left/Right/Home/End move, Esc clears,
// Enter ends. A long line runs over several rows; a scroll caused by it moves
// its start up.
std::string Console::read_line() {
  // A pending cursor (the prompt ended in column 80) is resolved now; an
  // empty line then needs no line end of its own.
  const bool started_pending = screen_.pending();
  if (started_pending) {
    const PrinterEcho::Muted quiet(echo_);  // the line's own line end goes to the printer
    screen_.line_end();
  }
  if (platform_.plain) {
    // The line as it came, shown once, without editing.
    bool cut = false;
    const std::string text = plain_line(cut);
    if (cut) {
      platform_.display.short_note(command_name() + ": an input line of more than " +
                               std::to_string(longest_entry) + " characters was cut to " +
                               std::to_string(longest_entry));
    }
    say(text, !(started_pending && text.empty()));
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

  // The printer gets the line once it is entered, not as it is edited.
  std::optional<PrinterEcho::Muted> quiet(echo_);
  cursor_visible_ = true;
  const InputQueue::LineEntry entry(input_);
  const LookTicker::Paused waiting(ticker_);
  // A burst of keys (a paste) is taken whole; what the entry cannot take is
  // refused with one beep for the burst.
  bool beeped = false;
  const auto refuse = [&] {
    if (!beeped) sound(refusal_beep);
    beeped = true;
  };
  for (;;) {
    if (input_.take_refusal()) refuse();  // more than even an entry holds
    if (!input_.has_key()) beeped = false;
    render(true);
    while (!input_.has_key()) {
      take_keyboard_events(no_timeout);
      if (input_.break_held()) {
        cursor_visible_ = false;
        draw(text);
        quiet.reset();
        do_break();
      }
    }
    const KeyEvent key = input_.take_key();
    switch (key.kind) {
      case KeyEvent::Kind::character:
        if (key.code == 13 || key.code == 10) {
          cursor_visible_ = false;
          redraw();
          draw(text);  // leaves the cursor where the text ends, pending included
          if (!(started_pending && text.empty())) screen_.line_end();
          quiet.reset();
          echo_.entered_line(text);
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

// ---------------------------------------------------------------- plain mode

std::string Console::plain_line(bool& cut) {
  platform_.display.awaiting_answer();
  std::string text;
  cut = false;
  for (;;) {
    while (input_.has_key()) {
      const KeyEvent key = input_.take_key();
      if (key.kind != KeyEvent::Kind::character) continue;
      if (key.code == 13 || key.code == 10) return text;
      if (text.size() < longest_entry) {
        text += static_cast<char>(key.code);
      } else {
        cut = true;
      }
    }
    // A last line without its line end still counts.
    if (input_.input_ended()) {
      if (!text.empty()) return text;
      end_of_input();
    }
    const LookTicker::Paused waiting(ticker_);
    take_keyboard_events(no_timeout);
  }
}

KeyEvent Console::plain_key() {
  bool cut = false;  // a key answer is its first character only
  const std::string line = plain_line(cut);
  return KeyEvent::character(line.empty() ? 13 : static_cast<std::uint8_t>(line[0]));
}

void Console::end_of_input() {
  platform_.display.short_note(command_name() + ": the input has ended");
  end(0);
}

}  // namespace console
