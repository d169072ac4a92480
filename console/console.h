#pragma once
// console/: the console services every program calls, the platform seam
// they go through (platform.h) and the screens and dialogs the programs
// share.
//
// The console services every program calls: screen output, number and key
// input, the F10 event, tunes, the clock, the random source and the command
// interpreter. Everything goes through the platform seam. The console puts
// together a few parts with one job each: the screen model and its
// observers (the printer echo, the transcript of plain mode), the input
// queue, the line editor of each entry and the ticker of the step boundary.
// Its own code is in console.cpp (output, notes, sound, clock, shell),
// console_keys.cpp (step boundary, keyboard events, waits) and
// console_entry.cpp (lines and numbers typed at prompts); how a prompt takes
// its answer is the keyboard's answers' (answers.h: key_answers.cpp,
// line_answers.cpp).

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/random.h"
#include "console/answers.h"
#include "console/input_queue.h"
#include "console/look_ticker.h"
#include "console/number_entry.h"
#include "console/platform.h"
#include "console/printer_echo.h"
#include "console/screen.h"
#include "console/tune.h"

namespace console {

class Console;

// A lasting note that belongs to a scope (one run): shown with show(),
// taken away when the scope ends, a restart or the end of the program
// included.
class LastingNote {
 public:
  explicit LastingNote(Console& console) : console_(console) {}
  ~LastingNote();
  LastingNote(const LastingNote&) = delete;
  LastingNote& operator=(const LastingNote&) = delete;
  void show(std::string_view text);
  // A note that only tells what goes on until show() replaces it (see
  // Console::provisional_note).
  void show_provisional(std::string_view text);

 private:
  Console& console_;
  bool shown_ = false;
};

// Thrown by the run-again box on Yes; caught at the program's restart point.
// Unwinding releases the run's tables and closes a file left open by a load.
struct Restart {};

// Thrown to end the program; the status is the process exit status.
struct ProgramEnd {
  int status = 0;
};

// An unrecoverable error: ends the program through the fatal error report.
// The address identifies the failing step (high and low word of XXXX:XXXX).
struct FatalError {
  std::string message;
  std::uint32_t address = 0;
  // What the user can do about it, told on standard error once the program
  // has ended (empty: nothing).
  std::string advice = {};
  // What the system said went wrong ("data3: Too many open files"), told
  // the same way after the program's name where there is no advice (empty:
  // nothing).
  std::string cause = {};
};
[[noreturn]] void raise_fatal(std::string_view message, std::uint32_t address);

class Console {
 public:
  Console(Platform& platform, std::string program_name);
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  const std::string& program_name() const { return program_name_; }
  // The program's name as its command is typed ("tamber"), for what goes
  // to standard error.
  std::string command_name() const;
  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }

  // --- screen output (text in code page 437) ---
  void clear_screen();
  void locate(int row, int column);
  void locate_column(int column);
  void set_colours(int foreground, int background);
  void print(std::string_view text);
  void print_line(std::string_view text = {});
  void print_integer(std::int64_t value);
  void print_real(double value);
  void end_line();
  // The line end after a line of output (a combination): as end_line, and
  // a line of a transcript even when the line is empty.
  void end_output_line();

  // --- keyboard ---
  // "? ", an edited line up to Enter, a line end; asks again on a bad entry.
  std::int16_t read_integer();
  float read_single();
  // One keystroke: a character, or an extended key (KeyEvent kinds left to
  // other_extended). F10, Ctrl-Break and Ctrl-P are never returned.
  KeyEvent read_key();
  // Any key at all, F10, Ctrl-C and Ctrl-P included, each taken as a plain
  // key (for the last key wait of a program).
  KeyEvent read_any_key();
  // The keys typed ahead, before a key prompt.
  void discard_keys();
  // The last wait of a program, for the user to read what it shows before
  // it ends: an empty row, the prompt, a brief pause, then any key (as
  // read_any_key) and a line end; answers that come as lines of a script
  // have no key for it, and nothing is shown or waited for.
  void wait_for_last_key(std::string_view prompt);

  // --- the F10 event ---
  // Names the handler and enables the event. A held F10 acts at once.
  void enable_f10(std::function<void()> handler);
  void disable_f10();
  // Keeps the event suspended after the handler has ended, until the next
  // enable_f10: an F10 held meanwhile acts only then. For the run-again
  // box, whose Yes leads to a restart point that enables the event again
  // once it has drawn its screen.
  void keep_f10_suspended() { f10_kept_suspended_ = true; }
  // While one lives, the event is suspended: an F10 pressed meanwhile is
  // held and acts once the event is enabled again after it.
  class F10Suspension {
   public:
    explicit F10Suspension(Console& console) : console_(console), was_(console.f10_suspended_) {
      console.f10_suspended_ = true;
    }
    ~F10Suspension() { console_.f10_suspended_ = was_; }
    F10Suspension(const F10Suspension&) = delete;
    F10Suspension& operator=(const F10Suspension&) = delete;

   private:
    Console& console_;
    bool was_;
  };
  // A step boundary: cheap; looks at the keyboard now and then and runs the
  // F10 handler when the event is pending.
  void step_boundary() {
    if (look_due_.load(std::memory_order_relaxed)) [[unlikely]]
      look();
  }

  // --- sound, clock, random source, command interpreter ---
  void play(std::string_view music);
  float time_of_day();
  std::string date();
  base::RandomSource& random() { return random_; }
  void shell();
  // How threads for work beside the program's steps start: through the
  // platform's starter (base::start_worker).
  const base::WorkerStarter& worker_starter() const { return platform_.start_thread; }

  // Waits for keyboard events without using the processor, at most for
  // the given time (by default until one comes); F10 acts as at any step
  // boundary (its handler may throw Restart or end the program). For a
  // program that has nothing left to do but wait for F10.
  void wait_for_events(std::chrono::milliseconds timeout = no_timeout);
  // Lets the given time pass while other work goes on (a thread of the
  // program's): F10 acts as in wait_for_events. Answers that come as lines
  // of a script are left for the prompts and the final wait: only a signal
  // can come then.
  void wait_while_working(std::chrono::milliseconds timeout);
  // How a run that has nothing more to do is left, for the note that says
  // so: with F10, or, where the answers come as lines of a script, by the
  // end of the input.
  std::string_view way_out() const;
  // The two notes on row 25, outside the 24-row screen (see Display): a
  // short note, shown for a few seconds, and the lasting note, which stays
  // until it is replaced or cleared.
  void short_note(std::string_view text);
  void lasting_note(std::string_view text);
  // A lasting note that only tells what goes on until the next one replaces
  // it (a count under way); a display of notes that cannot be taken back
  // leaves it out (see Display::provisional_note).
  void provisional_note(std::string_view text);
  void clear_lasting_note();
  // A line the user must read (an error report), which `on_screen` prints
  // on the screen, or a note where the screen's text is the program's
  // output (see Display::report).
  void report(std::string_view line, const std::function<void()>& on_screen);
  // A line for standard error that the user reads after the program has
  // ended (once the terminal is restored).
  void tell_after_end(std::string_view text);

  // Ends the program, the screen left as it is.
  [[noreturn]] void end(int status = 0);
  // Wait for the given time while still taking in keyboard events.
  void pause(std::chrono::milliseconds duration);

 private:
  // How a prompt takes its answer: the keyboard's way. Both ways work with
  // the console's input queue, waits and screen.
  friend class KeyAnswers;
  friend class LineAnswers;
  const Answers& answers() const { return platform_.keyboard.answering(); }

  // The look of a step boundary when one is due: keyboard, render, printer,
  // F10. Out of line and marked cold, so that a hot loop keeps its values
  // in registers around the flag test.
  [[gnu::cold, gnu::noinline]] void look();
  void take_keyboard_events(std::chrono::milliseconds timeout);
  void take_event(const KeyEvent& event);
  bool f10_can_act() const { return f10_handler_ && !f10_suspended_ && !f10_kept_suspended_; }
  void check_f10();
  void check_break();
  [[noreturn]] void do_break();
  std::string read_line();
  [[noreturn]] void end_of_input();
  void read_entry(const std::function<EntryVerdict(std::string_view)>& accept);
  // Print without a step boundary (inside a line entry or a report).
  void say(std::string_view text, bool line_end);
  void sound(const std::vector<Note>& notes);
  void wait_for_printer();
  // The program's lasting note once more, as it was shown (after the
  // printer's wait note).
  void show_lasting_note_again();
  void render(bool now);

  Platform& platform_;
  std::string program_name_;
  Screen screen_;
  base::RandomSource random_;
  TuneState tune_state_;

  InputQueue input_;
  // The F10 event is enabled while it has a handler.
  std::function<void()> f10_handler_;
  bool f10_suspended_ = false;
  bool f10_kept_suspended_ = false;  // see keep_f10_suspended
  bool cursor_visible_ = false;
  // The lasting note the program shows (see lasting_note), "" when none,
  // and whether it is a provisional one.
  std::string lasting_note_;
  bool lasting_note_provisional_ = false;

  // Set by the ticker every keyboard interval (always set without one).
  // Every wait pauses the ticker (LookTicker::Paused), so that a waiting
  // program makes no wake-ups.
  std::atomic<bool> look_due_{true};
  LookTicker ticker_;
  std::chrono::steady_clock::time_point last_render_{};
  std::uint64_t rendered_version_ = ~std::uint64_t{0};
  // After the screen, so that it stops observing it before the screen goes.
  PrinterEcho echo_;
};

}  // namespace console
