#include "console/answers.h"

// Answers key by key, as a terminal gives them: a key prompt takes the
// next keystroke, a number entry is edited in place on the screen.

#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/line_editor.h"

namespace console {

namespace {

// The sound of a refused key.
const std::vector<Note> refusal_beep = {Note{800.0, 0.125, 0.125}};

}  // namespace

class KeyAnswers final : public Answers {
 public:
  KeyEvent key(Console& console) const override;
  KeyEvent any_key(Console& console) const override;
  std::string line(Console& console, bool started_pending) const override;
  void discard_typed_ahead(Console& console) const override;
  void wait_while_working(Console& console, std::chrono::milliseconds timeout) const override {
    console.wait_for_events(timeout);
  }
  void last_key(Console& console, std::string_view prompt) const override;
  std::string_view way_out() const override { return run_again_with_f10; }

 private:
  static std::optional<std::string> edited_line(Console& console, bool started_pending);
};

const Answers& key_answers() {
  static const KeyAnswers answers;
  return answers;
}

KeyEvent KeyAnswers::key(Console& console) const {
  console.render(true);
  const LookTicker::Paused waiting(console.ticker_);
  while (!console.input_.has_key()) console.take_keyboard_events(no_timeout);
  return console.input_.take_key();
}

// Straight from the keyboard: F10, Ctrl-C and Ctrl-P are keys here too.
KeyEvent KeyAnswers::any_key(Console& console) const {
  console.render(true);
  const LookTicker::Paused waiting(console.ticker_);
  for (;;) {
    if (console.input_.has_key()) return console.input_.take_key();
    const auto event = console.platform_.keyboard.read(no_timeout);
    if (!event) {
      console.echo_.flush();
      continue;
    }
    switch (event->kind) {
      case KeyEvent::Kind::resize:
      case KeyEvent::Kind::hangup:
        console.take_event(*event);  // a redraw, or the end of the program
        continue;
      default: return *event;
    }
  }
}

// The line edited until Enter; a Ctrl-Break ends the program there. Its
// drawing is not echoed: the printer gets the line once it is entered.
std::string KeyAnswers::line(Console& console, bool started_pending) const {
  std::optional<std::string> line = edited_line(console, started_pending);
  if (!line) console.do_break();
  console.echo_.entered_line(*line);
  return std::move(*line);
}

// The line edited in place until Enter, with its line end; nothing when a
// Ctrl-Break comes first (the line is left on the screen as it stands).
std::optional<std::string> KeyAnswers::edited_line(Console& console, bool started_pending) {
  const PrinterEcho::Muted quiet(console.echo_);
  LineEditor editor(console.screen_);
  console.cursor_visible_ = true;
  InputQueue& input = console.input_;
  const InputQueue::LineEntry entry(input);
  const LookTicker::Paused waiting(console.ticker_);
  // A burst of keys (a paste) is taken whole; what the entry cannot take is
  // refused with one beep for the burst.
  bool beeped = false;
  const auto refuse = [&] {
    if (!beeped) console.sound(refusal_beep);
    beeped = true;
  };
  for (;;) {
    if (input.take_refusal()) refuse();  // more than even an entry holds
    if (!input.has_key()) beeped = false;
    console.render(true);
    while (!input.has_key()) {
      console.take_keyboard_events(no_timeout);
      if (input.break_held()) {
        console.cursor_visible_ = false;
        editor.show();
        return std::nullopt;
      }
    }
    switch (editor.press(input.take_key())) {
      case LineEditor::Outcome::entered:
        console.cursor_visible_ = false;
        editor.finish();
        if (!(started_pending && editor.text().empty())) console.screen_.line_end();
        return editor.text();
      case LineEditor::Outcome::refused: refuse(); break;
      case LineEditor::Outcome::edited: break;
    }
  }
}

void KeyAnswers::discard_typed_ahead(Console& console) const {
  console.take_keyboard_events(std::chrono::milliseconds(0));
  console.input_.discard_keys();
  console.step_boundary();
}

void KeyAnswers::last_key(Console& console, std::string_view prompt) const {
  console.end_line();
  console.print(prompt);
  console.pause(console.platform_.report_pause);
  console.discard_keys();
  console.read_any_key();
  console.end_line();
}

}  // namespace console
