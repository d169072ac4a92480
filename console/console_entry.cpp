#include "console/console.h"

#include <optional>

#include "console/line_editor.h"

namespace console {

namespace {

// The sound of a refused key.
const std::vector<Note> refusal_beep = {Note{800.0, 0.125, 0.125}};

}  // namespace

// ---------------------------------------------------------------- line entry

// One line typed after the "? ", up to Enter, and its line end; the printer
// gets it once, as entered. In plain mode the line comes as it is and is
// shown once, without editing.
std::string Console::read_line() {
  // A pending cursor (the prompt ended in column 80) is resolved now; an
  // empty line then needs no line end of its own. This line end is not
  // echoed: the printer gets one after the line.
  const bool started_pending = screen_.pending();
  if (started_pending) {
    const PrinterEcho::Muted quiet(echo_);
    screen_.line_end();
  }
  if (platform_.plain) {
    const auto [text, cut] = plain_line();
    if (cut) {
      platform_.display.short_note(command_name() + ": an input line of more than " +
                                   std::to_string(LineEditor::longest) + " characters was cut to " +
                                   std::to_string(LineEditor::longest));
    }
    say(text, !(started_pending && text.empty()));
    return text;
  }
  std::optional<std::string> line = edit_line(started_pending);
  if (!line) do_break();
  echo_.entered_line(*line);
  return std::move(*line);
}

// The line edited in place until Enter, with its line end; nothing when a
// Ctrl-Break comes first (the line is left on the screen as it stands).
// Its drawing is not echoed.
std::optional<std::string> Console::edit_line(bool started_pending) {
  const PrinterEcho::Muted quiet(echo_);
  LineEditor editor(screen_);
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
        editor.show();
        return std::nullopt;
      }
    }
    switch (editor.press(input_.take_key())) {
      case LineEditor::Outcome::entered:
        cursor_visible_ = false;
        editor.finish();
        if (!(started_pending && editor.text().empty())) screen_.line_end();
        return editor.text();
      case LineEditor::Outcome::refused:
        refuse();
        break;
      case LineEditor::Outcome::edited:
        break;
    }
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

Console::PlainLine Console::plain_line() {
  platform_.display.awaiting_answer();
  PlainLine line;
  for (;;) {
    while (input_.has_key()) {
      const KeyEvent key = input_.take_key();
      if (key.kind != KeyEvent::Kind::character) continue;
      if (key.code == 13 || key.code == 10) return line;
      if (line.text.size() < LineEditor::longest) {
        line.text += static_cast<char>(key.code);
      } else {
        line.cut = true;
      }
    }
    // A last line without its line end still counts.
    if (input_.input_ended()) {
      if (!line.text.empty()) return line;
      end_of_input();
    }
    const LookTicker::Paused waiting(ticker_);
    take_keyboard_events(no_timeout);
  }
}

KeyEvent Console::plain_key() {
  // A key answer is its first character only: a long line is no matter.
  const std::string line = plain_line().text;
  return KeyEvent::character(line.empty() ? 13 : static_cast<std::uint8_t>(line[0]));
}

void Console::end_of_input() {
  platform_.display.short_note(command_name() + ": the input has ended");
  end(0);
}

}  // namespace console
