#pragma once
// The platform seam: everything the console needs from the machine. The real
// side (console/real) talks to ncurses, ALSA, the system clock, $SHELL and
// lp; the test side (testkit/) records and scripts.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/worker_thread.h"
#include "console/screen.h"
#include "console/tune.h"

namespace console {

// One keyboard event. Characters come as their code (Enter is 13, Esc 27,
// Backspace 8); F10, Ctrl-Break and Ctrl-PrtSc are events of their own and
// never reach the program as keys.
struct KeyEvent {
  enum class Kind {
    character,
    f10,
    ctrl_break,    // Ctrl-C in the raw terminal
    printer_echo,  // Ctrl-P, the switch of printer echo
    left,
    right,
    home,
    end,
    delete_key,
    other_extended,  // any other function or cursor key
    resize,          // the terminal changed size; redraw
    hangup,          // the terminal is gone or a termination signal came
    input_ended,     // plain mode: standard input has no more lines
  };
  Kind kind = Kind::character;
  std::uint8_t code = 0;  // the character, or the scan code of an extended key

  static KeyEvent character(std::uint8_t c) { return {Kind::character, c}; }
  static KeyEvent of(Kind kind, std::uint8_t code = 0) { return {kind, code}; }
  bool operator==(const KeyEvent&) const = default;
};

class Display {
 public:
  virtual ~Display() = default;
  // The screen the console draws on, once, before anything is drawn on it.
  // A display that passes on what is printed as it is printed (the
  // transcript of plain mode, lines in the order they are printed) observes
  // it from here; one that mirrors the screen as it stands has nothing to
  // do.
  virtual void observe(Screen& screen) { (void)screen; }
  // Mirror the screen model: draw what changed since the last call.
  virtual void render(Screen& screen, bool cursor_visible) = 0;
  // A short note to the user outside the 24-row screen, shown for a few
  // seconds (for instance that the printer could not be started); it must
  // not damage the screen.
  virtual void short_note(std::string_view message) = 0;
  // A note that stays on row 25 until it is replaced or cleared (an empty
  // message clears it). A terminal of only 24 rows shows it over row 24 for
  // a few seconds, as it shows the short notes. Never part of the screen
  // model, the printer echo or the last screen.
  virtual void lasting_note(std::string_view message) = 0;
  // A lasting note that only tells what goes on until the program replaces
  // it (a count under way): a display whose notes cannot be taken back (a
  // stream of them) leaves it out.
  virtual void provisional_note(std::string_view message) { lasting_note(message); }
  // A line the user must read (an error report): a display of the screen
  // has `on_screen` print it there; one through which the screen's text is
  // the program's output (plain mode) shows it as a note instead, so that
  // it is seen and is no part of that output.
  virtual void report(std::string_view line, const std::function<void()>& on_screen) {
    (void)line;
    on_screen();
  }
  // The program waits for an answer now (a line or a key): a display that
  // holds back the line begun so far shows it, as a question must be seen.
  virtual void awaiting_answer() {}
  // Hand the terminal to another program and take it back afterwards.
  virtual void suspend() = 0;
  virtual void resume(Screen& screen) = 0;
  // Restore the terminal for good, leaving the last screen visible.
  virtual void finish(const Screen& screen) = 0;
  // A message for standard error that the user reads once the program has
  // ended: written after the terminal is restored (at once where it was
  // never taken).
  virtual void after_end(std::string_view message) = 0;
};

// A wait without a time limit: it ends only with what it waits for.
inline constexpr std::chrono::milliseconds no_timeout{-1};

class Answers;
const Answers& key_answers();

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // The next event, waiting at most `timeout` (zero: do not wait at all;
  // no_timeout, or any negative time: until an event comes).
  virtual std::optional<KeyEvent> read(std::chrono::milliseconds timeout) = 0;
  // How the prompts take their answers from this keyboard (see answers.h):
  // key by key, unless it gives a line of input for every prompt.
  virtual const Answers& answering() const { return key_answers(); }
};

class Speaker {
 public:
  virtual ~Speaker() = default;
  // Sound the notes; returns when they have sounded (or their length has
  // passed in silence). Meanwhile the speaker waits only in `listen`, which
  // takes the keyboard's events, waiting at most the time it is given (zero:
  // not at all), and says whether to go on; once it says no, the sound
  // stops at once and play returns.
  virtual void play(const std::vector<Note>& notes, const std::function<bool(std::chrono::milliseconds)>& listen) = 0;
};

struct Date {
  int month = 1, day = 1, year = 1980;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since local midnight, in hundredths.
  virtual double seconds_since_midnight() = 0;
  virtual Date today() = 0;
};

class Shell {
 public:
  virtual ~Shell() = default;
  // What kept the interpreter from starting: memory, or anything else; and
  // in one line for the user, which interpreter and the system's reason.
  struct Failure {
    enum class Cause { out_of_memory, cannot_start };
    Cause cause = Cause::cannot_start;
    std::string why;
  };
  // Run the user's command interpreter interactively until it ends (with
  // whatever status); nothing when it ran, the failure when it could not
  // be started.
  virtual std::optional<Failure> run_interactive() = 0;
};

class Printer {
 public:
  virtual ~Printer() = default;
  // Start a print job; nothing when it started, the reason when no printer
  // can be started (or too many earlier jobs are still under way).
  virtual std::optional<std::string> open() = 0;
  // Text already converted for the printer (UTF-8, line ends as "\n"),
  // added to the job's backlog. Never blocks.
  virtual void write(std::string_view text) = 0;
  // Hand the printer what it takes now of the backlog, without waiting; a
  // reason is returned when the printer has failed (for instance lp ended
  // with an error), and echo is then switched off.
  virtual std::optional<std::string> flush() = 0;
  // Bytes written that the printer has not taken yet.
  virtual std::size_t backlog() const = 0;
  // Wait at most `timeout` until the printer can take more of the backlog
  // (or has failed).
  virtual void wait_writable(std::chrono::milliseconds timeout) = 0;
  // A descriptor that becomes readable when flush() has something to do
  // (the printer has failed, or takes more of a backlog), so that a wait
  // for keys can watch it and call flush() when it is; nothing when there
  // is none.
  virtual std::optional<int> attention_descriptor() const { return std::nullopt; }
  // End the job without waiting: what is left of its backlog still goes to
  // the printer meanwhile; how the job ended is told by finish().
  virtual void close() = 0;
  // A job closed earlier that has failed since (an lp that read it all and
  // then ended with an error), once per job: the reason. The attention
  // descriptor becomes readable when one may have. finish() tells it again.
  virtual std::optional<std::string> closed_job_failure() { return std::nullopt; }
  // At the end of the program: waits at most `limit` for every job to be
  // delivered and ended, then ends those still under way. Returns what the
  // user must be told (failed jobs, jobs ended, text that was not
  // delivered), one message each.
  virtual std::vector<std::string> finish(std::chrono::milliseconds limit) = 0;
};

struct Platform {
  Display& display;
  Keyboard& keyboard;
  Speaker& speaker;
  Clock& clock;
  Shell& shell;
  Printer& printer;
  // Time between two looks at the keyboard from the program's steps: a
  // ticker marks a look as due, so a step boundary costs one flag test.
  // None: no ticker, every step boundary looks (the tests' deterministic
  // mode).
  std::optional<std::chrono::milliseconds> keyboard_interval = std::nullopt;
  // Shortest time between two renders while output streams.
  std::chrono::milliseconds render_interval{0};
  // The brief pause of the fatal error report before it waits for its key.
  std::chrono::milliseconds report_pause{0};
  // How long the program waits for the printer before it says so on row 25
  // (so that a printer that only reads slowly makes no flicker there).
  std::chrono::milliseconds printer_note_delay{0};
  // Starts every worker thread of the console and the program (the
  // keyboard ticker, the count of a share). Tests make it fail.
  base::WorkerStarter start_thread = base::start_worker;
};

}  // namespace console
