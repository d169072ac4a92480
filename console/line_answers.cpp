#include "console/answers.h"

// Answers a line of input each, as a script or a pipe gives them (plain
// mode): the keyboard gives the characters of its input and a line end as
// Enter; every prompt takes one line, and the end of the input ends the
// program.

#include <string>
#include <thread>

#include "console/console.h"
#include "console/line_editor.h"

namespace console {

class LineAnswers final : public Answers {
 public:
  KeyEvent key(Console& console) const override { return first_key(console); }
  KeyEvent any_key(Console& console) const override { return first_key(console); }
  std::string line(Console& console, bool started_pending) const override;
  // The lines of a script are answers, never keys typed ahead.
  void discard_typed_ahead(Console&) const override {}
  void wait_while_working(Console& console, std::chrono::milliseconds timeout) const override;
  // A script has no key for the last wait.
  void last_key(Console&, std::string_view) const override {}
  std::string_view way_out() const override { return ends_with_the_input; }

 private:
  // The next line of input, cut to what an entry takes.
  struct Line {
    std::string text;
    bool cut = false;  // the line was longer than an entry takes
  };
  static Line next_line(Console& console);
  // A key answer is the first character of its line (an empty line is
  // Enter): a long line is no matter.
  static KeyEvent first_key(Console& console);
};

const Answers& line_answers() {
  static const LineAnswers answers;
  return answers;
}

// The line comes as it is and is shown once, without editing; the printer
// gets it as it is shown.
std::string LineAnswers::line(Console& console, bool started_pending) const {
  const auto [text, cut] = next_line(console);
  if (cut) {
    console.platform_.display.short_note(console.command_name() + ": an input line of more than " +
                                         std::to_string(LineEditor::longest) + " characters was cut to " +
                                         std::to_string(LineEditor::longest));
  }
  console.say(text, !(started_pending && text.empty()));
  return text;
}

LineAnswers::Line LineAnswers::next_line(Console& console) {
  console.platform_.display.awaiting_answer();
  InputQueue& input = console.input_;
  Line line;
  for (;;) {
    while (input.has_key()) {
      const KeyEvent key = input.take_key();
      if (key.kind != KeyEvent::Kind::character) continue;
      if (key.code == 13 || key.code == 10) return line;
      if (line.text.size() < LineEditor::longest) {
        line.text += static_cast<char>(key.code);
      } else {
        line.cut = true;
      }
    }
    // A last line without its line end still counts.
    if (input.input_ended()) {
      if (!line.text.empty()) return line;
      console.end_of_input();
    }
    const LookTicker::Paused waiting(console.ticker_);
    console.take_keyboard_events(no_timeout);
  }
}

KeyEvent LineAnswers::first_key(Console& console) {
  const std::string line = next_line(console).text;
  return KeyEvent::character(line.empty() ? 13 : static_cast<std::uint8_t>(line[0]));
}

// The input is left for the prompts and the final wait: only a signal can
// come meanwhile, at the step boundary.
void LineAnswers::wait_while_working(Console& console, std::chrono::milliseconds timeout) const {
  console.render(true);
  std::this_thread::sleep_for(timeout);
  console.step_boundary();
}

}  // namespace console
