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

#include "console/console.h"
#include "console/platform.h"

namespace console::testing {

// Thrown when the program waits for a key and the script has none left, or
// polls for very long without the script moving on: the scenario is over.
struct ScriptExhausted {};

class ScriptedKeyboard : public Keyboard {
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
  ScriptedKeyboard& press(KeyEvent key);
  // A key typed while the program works: delivered to a keyboard look (a
  // non-waiting read) once `polls` such looks have passed since the key
  // before it was taken. A waiting read takes it at once.
  ScriptedKeyboard& press_after_polls(KeyEvent key, long polls);
  ScriptedKeyboard& f10_after_polls(long polls) { return press_after_polls(KeyEvent::of(KeyEvent::Kind::f10), polls); }

  std::optional<KeyEvent> read(std::chrono::milliseconds timeout) override;
  bool empty() const { return script_.empty(); }
  long looks() const { return looks_; }

  // How many non-waiting reads may pass with no key due before the run is
  // taken as stuck.
  long idle_limit = 200'000'000;
  // Waiting reads that had a time limit, and what runs at every waiting
  // read before it takes its key (as if the user took a while).
  long timed_waits = 0;
  std::function<void()> while_waiting;

 private:
  struct Step {
    KeyEvent key;
    long after_polls = -1;  // -1: only when the program waits
  };
  std::deque<Step> script_;
  long since_last_ = 0;
  long idle_ = 0;
  long looks_ = 0;
};

class RecordingDisplay : public Display {
 public:
  void render(Screen& screen, bool) override {
    ++renders;
    shown = &screen;
  }
  void short_note(std::string_view message) override { short_notes.emplace_back(message); }
  void lasting_note(std::string_view message) override {
    lasting = message;
    lasting_notes.emplace_back(message);
  }
  void awaiting_answer() override {
    ++answers_awaited;
    if (on_awaiting_answer) on_awaiting_answer();
  }
  void suspend() override { ++suspends; }
  void resume(Screen&) override { ++resumes; }
  void finish(const Screen& screen) override {
    ++finishes;
    last_screen = screen;
  }
  void after_end(std::string_view message) override { told_after_end.emplace_back(message); }

  long renders = 0;
  int suspends = 0, resumes = 0, finishes = 0;
  int answers_awaited = 0;
  std::function<void()> on_awaiting_answer;  // run at each wait for an answer
  std::vector<std::string> short_notes;
  std::vector<std::string> told_after_end;  // for standard error after the end
  std::string lasting;                     // the lasting note shown now ("" none)
  std::vector<std::string> lasting_notes;  // every lasting note shown or cleared, in order
  const Screen* shown = nullptr;  // the screen as last rendered, while the program runs
  Screen last_screen;             // the screen the program ended with
};

class RecordingSpeaker : public Speaker {
 public:
  // Records the notes and the screen shown when the tune began; asks
  // keep_playing once before every note and records how many notes sounded.
  void play(const std::vector<Note>& notes, const std::function<bool()>& keep_playing) override;
  std::vector<std::vector<Note>> tunes;
  std::vector<Screen> screens;         // the screen as shown at each tune
  std::vector<std::size_t> sounded;    // the notes of each tune that sounded
  const RecordingDisplay* display = nullptr;
};

class FixedClock : public Clock {
 public:
  double seconds_since_midnight() override {
    const double now = seconds;
    seconds += step;
    return now;
  }
  Date today() override { return date; }

  double seconds = 45296.78;  // 12:34:56.78
  double step = 0;            // added after every reading
  Date date{12, 22, 2026};
};

class FakeShell : public Shell {
 public:
  Result run_interactive(std::string& why_not) override {
    ++runs;
    if (action) action();
    if (result != Result::finished) why_not = why;
    return result;
  }
  std::function<void()> action;
  Result result = Result::finished;
  std::string why;  // the reason given with a result other than finished
  int runs = 0;
};

// Records what each job got. A stalled printer takes nothing until it has
// been waited for `stalled_waits` times (or never, with -1): a printer that
// stops reading, without any real waiting.
class RecordingPrinter : public Printer {
 public:
  bool open(std::string& why) override {
    if (!can_open) {
      why = "lp not found";
      return false;
    }
    ++jobs;
    return true;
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

// All the doubles together, and the Platform over them.
class TestPlatform {
 public:
  TestPlatform();
  Platform& platform() { return platform_; }

  ScriptedKeyboard keyboard;
  RecordingDisplay display;
  RecordingSpeaker speaker;
  FixedClock clock;
  FakeShell shell;
  RecordingPrinter printer;

 private:
  Platform platform_;
};

// The outcome of a scenario: the exit status (or none when the script ran
// out first) and the screen as the program left it.
struct Outcome {
  std::optional<int> status;
  Screen screen;
  // Rows 1 to 24 with trailing blanks removed.
  std::string row(int r) const;
  std::vector<std::string> rows() const;
  // The attribute of a cell.
  Attribute attribute(int r, int c) const { return screen.at(r, c).attribute; }
};

// Runs a program's body through the program runner on the test platform.
Outcome run_scenario(TestPlatform& test, const std::string& name,
                     const std::function<void(Console&)>& body);

// A screen row with code page 437 glyphs as UTF-8 and trailing blanks removed.
std::string readable_row(const Screen& screen, int row);

// A row inside the title frame, as readable_row shows it, with the text
// (ASCII) starting at the given column.
std::string framed_row(int column, const std::string& text);

}  // namespace console::testing
