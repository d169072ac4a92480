#pragma once
// The test side of the platform seam: a key script, a fixed clock, a
// recording speaker, printer and display, a stand-in command interpreter,
// and a way to run a whole program on them.

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/answers.h"
#include "console/console.h"
#include "console/platform.h"

namespace testkit {

// Thrown when the program waits for a key and the script has none left, or
// polls for very long without the script moving on: the scenario is over.
struct ScriptExhausted {};

class ScriptedKeyboard : public console::Keyboard {
 public:
  // Keys the user types while the program waits for them.
  ScriptedKeyboard& type(std::string_view characters);
  // Keys in a notation: characters as they are, named keys in braces:
  // {Enter} {Esc} {Bksp} {Left} {Right} {Home} {End} {Del} {Up} (any other
  // extended key) {F10} {Break} (Ctrl-C) {PrtSc} (Ctrl-P); "{{" is a "{".
  // For example keys("12{Left}3{End}{Enter}").
  ScriptedKeyboard& keys(std::string_view notation);
  // Answers to questions, each typed with its Enter.
  ScriptedKeyboard& answers(std::initializer_list<std::string_view> answers);
  ScriptedKeyboard& press(console::KeyEvent key);
  // A key typed ahead while the program works: the next read takes it, a
  // look at the keyboard between two steps as well as a wait.
  ScriptedKeyboard& press_ahead(console::KeyEvent key);
  ScriptedKeyboard& type_ahead(std::string_view characters);
  // A key typed once something has happened (TestPlatform names the events
  // of a program; a test may name its own): the first read after that
  // takes it, a look at the keyboard as well as a wait. A wait before then
  // ends the scenario, as one with no key left does: the user waits for the
  // event, the program for the user.
  ScriptedKeyboard& press_when(console::KeyEvent key, std::function<bool()> happened);
  ScriptedKeyboard& f10_when(std::function<bool()> happened) {
    return press_when(console::KeyEvent::of(console::KeyEvent::Kind::f10), std::move(happened));
  }

  std::optional<console::KeyEvent> read(std::chrono::milliseconds timeout) override;
  const console::Answers& answering() const override { return *answering_with; }
  bool empty() const { return script_.empty(); }

  // How the prompts take their answers: key by key, or a line each as the
  // keyboard of plain mode gives them (console::line_answers()).
  const console::Answers* answering_with = &console::key_answers();

  // How many non-waiting reads may pass with no key taken before the run
  // is taken as stuck.
  long idle_limit = 200'000'000;
  // Waiting reads that had a time limit, and what runs at every waiting
  // read before it takes its key (as if the user took a while).
  long timed_waits = 0;
  std::function<void()> while_waiting;

 private:
  struct Step {
    console::KeyEvent key;
    std::function<bool()> happened;  // none: only when the program waits
  };
  std::deque<Step> script_;
  long idle_ = 0;
};

class RecordingDisplay : public console::Display {
 public:
  void observe(console::Screen& screen) override { screen.add_observer(observer); }
  void render(console::Screen& screen, bool) override {
    ++renders;
    shown = &screen;
  }
  void short_note(std::string_view message) override { short_notes.emplace_back(message); }
  void lasting_note(std::string_view message) override {
    lasting = message;
    lasting_notes.emplace_back(message);
  }
  void provisional_note(std::string_view message) override {
    if (!screen_is_output) lasting_note(message);
  }
  void report(std::string_view line, const std::function<void()>& on_screen) override {
    if (screen_is_output) {
      short_note(line);
    } else {
      on_screen();
    }
  }
  void awaiting_answer() override {
    ++answers_awaited;
    if (on_awaiting_answer) on_awaiting_answer();
  }
  void suspend() override { ++suspends; }
  void resume(console::Screen&) override { ++resumes; }
  void finish(const console::Screen& screen) override {
    ++finishes;
    last_screen = screen;
  }
  void after_end(std::string_view message) override { told_after_end.emplace_back(message); }

  // What observes the screen the program draws on, if anything (the
  // transcript of plain mode, a count of output lines).
  console::ScreenObserver* observer = nullptr;
  // As the display of plain mode: the screen's text is the program's
  // output, so a report is a short note and a provisional note is left out.
  bool screen_is_output = false;

  long renders = 0;
  int suspends = 0, resumes = 0, finishes = 0;
  int answers_awaited = 0;
  std::function<void()> on_awaiting_answer;  // run at each wait for an answer
  std::vector<std::string> short_notes;
  std::vector<std::string> told_after_end;  // for standard error after the end
  std::string lasting;                      // the lasting note shown now ("" none)
  std::vector<std::string> lasting_notes;   // every lasting note shown or cleared, in order
  const console::Screen* shown = nullptr;   // the screen as last rendered, while the program runs
  console::Screen last_screen;              // the screen the program ended with
};

class RecordingSpeaker : public console::Speaker {
 public:
  // Records the notes and the screen shown when the tune began; asks
  // `listen` once before every note, without a wait, and counts the notes
  // that sounded.
  void play(const std::vector<console::Note>& notes,
            const std::function<bool(std::chrono::milliseconds)>& listen) override;
  std::vector<std::vector<console::Note>> tunes;
  std::vector<console::Screen> screens;  // the screen as shown at each tune
  std::vector<std::size_t> sounded;      // the notes of each tune that sounded (so far, while it plays)
  const RecordingDisplay* display = nullptr;
};

class FixedClock : public console::Clock {
 public:
  double seconds_since_midnight() override {
    const double now = seconds;
    seconds += step;
    return now;
  }
  console::Date today() override { return date; }

  double seconds = 45296.78;  // 12:34:56.78
  double step = 0;            // added after every reading
  console::Date date{12, 22, 2026};
};

class FakeShell : public console::Shell {
 public:
  std::optional<Failure> run_interactive() override {
    ++runs;
    if (action) action();
    return failure;
  }
  std::function<void()> action;
  std::optional<Failure> failure;  // what the interpreter's start gives
  int runs = 0;
};

// Records what each job got. A stalled printer takes nothing until it has
// been waited for `stalled_waits` times (or never, with -1): a printer that
// stops reading, without any real waiting.
class RecordingPrinter : public console::Printer {
 public:
  std::optional<std::string> open() override {
    if (!can_open) return "lp not found";
    ++jobs;
    return std::nullopt;
  }
  void write(std::string_view text) override {
    pending += text;
    if (pending.size() > largest_backlog) largest_backlog = pending.size();
  }
  std::optional<std::string> flush() override {
    if (stalled_waits == 0) {
      printed += pending;
      pending.clear();
    }
    if (fail_at_flush) return std::string("lp: no default destination");
    return std::nullopt;
  }
  std::size_t backlog() const override { return pending.size(); }
  void wait_writable(std::chrono::milliseconds) override {
    ++waits;
    if (stalled_waits > 0) --stalled_waits;
    if (waits == fail_after_waits) fail_at_flush = true;
  }
  // The rest of the backlog goes on to the job in the background.
  void close() override {
    ++closes;
    printed += pending;
    pending.clear();
    if (fail_after_close) closed_failure_ = fail_after_close;
  }
  std::optional<std::string> closed_job_failure() override { return std::exchange(closed_failure_, std::nullopt); }
  std::vector<std::string> finish(std::chrono::milliseconds) override { return {}; }
  bool can_open = true;
  bool fail_at_flush = false;
  // A closed job fails afterwards with this reason (none: it does not).
  std::optional<std::string> fail_after_close;
  long stalled_waits = 0;
  long fail_after_waits = -1;  // fail_at_flush from this wait on (-1: never)
  int jobs = 0;
  int closes = 0;
  long waits = 0;
  std::size_t largest_backlog = 0;
  std::string printed;
  std::string pending;

 private:
  std::optional<std::string> closed_failure_;
};

// Counts the lines of the program's output (ScreenObserver::
// output_line_ended) and passes everything on to the transcript of plain
// mode when there is one.
class OutputLines : public console::ScreenObserver {
 public:
  void glyph_written(int row, int column, std::uint8_t glyph) override {
    if (transcript) transcript->glyph_written(row, column, glyph);
  }
  void line_ended() override {
    if (transcript) transcript->line_ended();
  }
  void output_line_ended() override {
    ++count;
    if (transcript) transcript->output_line_ended();
  }
  void cleared() override {
    if (transcript) transcript->cleared();
  }
  long count = 0;
  console::ScreenObserver* transcript = nullptr;
};

// All the doubles together, and the Platform over them.
class TestPlatform {
 public:
  TestPlatform();
  TestPlatform(const TestPlatform&) = delete;
  TestPlatform& operator=(const TestPlatform&) = delete;
  console::Platform& platform() { return platform_; }

  // Events a scripted key can wait for (ScriptedKeyboard::press_when):
  // the text stands on a row of the screen as the program has drawn it so
  // far (a question, a line with its running number);
  std::function<bool()> shows(std::string text) const;
  // the program has ended this many lines of its output since the platform
  // was made (combinations; see ScreenObserver::output_line_ended); the
  // count starts at the first call, so call it before the program runs;
  std::function<bool()> lines_printed(long count);
  // the tune with this number (1 the first since the platform was made)
  // has begun, and this many of its notes have sounded.
  std::function<bool()> tune_begun(std::size_t tune, std::size_t notes_sounded = 0) const;

  // Puts the platform in plain mode, as the real program sets it up where
  // the input or the output is no terminal: the answers a line each, the
  // screen's text the output (to this transcript, or to none).
  void plain_mode();
  void plain_mode(console::ScreenObserver& transcript);

  ScriptedKeyboard keyboard;
  RecordingDisplay display;
  RecordingSpeaker speaker;
  FixedClock clock;
  FakeShell shell;
  RecordingPrinter printer;
  OutputLines output_lines;

 private:
  console::Platform platform_;
};

// The outcome of a scenario: the exit status (or none when the script ran
// out first) and the screen as the program left it.
struct Outcome {
  std::optional<int> status;
  console::Screen screen;
  // Rows 1 to 24 with trailing blanks removed.
  std::string row(int r) const;
  std::vector<std::string> rows() const;
  // The attribute of a cell.
  console::Attribute attribute(int r, int c) const { return screen.at(r, c).attribute; }
};

// Runs a program's body through the program runner on the test platform.
Outcome run_scenario(TestPlatform& test, const std::string& name, const std::function<void(console::Console&)>& body);

// A screen row with code page 437 glyphs as UTF-8 and trailing blanks removed.
std::string readable_row(const console::Screen& screen, int row);

// A row inside the title frame, as readable_row shows it, with the text
// (ASCII) starting at the given column.
std::string framed_row(int column, const std::string& text);

}  // namespace testkit
