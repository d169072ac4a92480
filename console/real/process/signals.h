#pragma once
// console/real/process/: what the programs do as processes. The signals
// (this header), the child processes and the command interpreter as a job
// under ours, the clock of the day and the one --clock and --date set.
//
// Signals of the real programs. Termination signals (SIGTERM, SIGHUP, SIGINT,
// SIGQUIT) only set a flag: the keyboard reports them as a hangup and the
// program ends through its normal path, which restores the terminal. One
// that the program inherited as ignored (nohup, the background job of a
// shell without job control) stays ignored, for its children too. The
// signals of a fault (base/fault_signals.h), in any thread, restore the
// terminal as far as that can be done safely inside a signal handler and
// then take their default action. SIGPIPE is ignored, so
// that a printer or a reader of the output that went away shows up as EPIPE.
// SIGCHLD takes its default action even when it was ignored at the start,
// so that the children (lp, the command interpreter) can be waited for.
// SIGCONT (the job goes on after a stop) only sets a flag, and it is held
// back on the thread that installs the handlers everywhere but inside the
// waits for input (wait_for_input), so that a continue that comes just
// before a wait still ends it.

#include <signal.h>

#include <cstddef>

struct termios;

#include "console/screen.h"

namespace console {
class GlyphTable;
struct DumpStyle;
}  // namespace console

namespace console {

// Installs the handlers, and opens the descriptor a termination signal
// wakes (console/real/io/termination_wakeup.h); call before the terminal
// is set up, so that the curses library leaves them alone. Safe to call
// more than once.
void install_signal_handlers();

// True for a signal that was ignored when install_signal_handlers ran and
// that the program leaves so: its children inherit it ignored.
bool ignored_at_start(int signal);

// True once a termination signal came; the number of the first one (0 if none).
bool termination_requested();
int termination_signal();

// True once after each SIGCONT: the job was stopped and has been continued,
// and whoever had the terminal meanwhile may have changed it.
bool take_continued();

// What a crash handler does to the terminal before the process dies: the
// terminal modes to put back on `fd` and control strings to write to
// `output_fd` (leave the alternate screen, show the cursor, plain colours).
// The data is copied. `disarm_crash_restore` stops it (terminal already
// restored, or handed to a child program).
void arm_crash_restore(int fd, const struct termios& modes, int output_fd, const char* sequence, std::size_t length);
void disarm_crash_restore();
// The screen a crash handler writes out after the restore, so that the
// user still sees it: 24 rows of 80 cells and the cursor row, written as at
// a normal end with the glyph table and the style given. Everything is
// kept by pointer and read only then; it must stay in place until
// disarm_crash_screen.
void arm_crash_screen(const Cell* cells, const int* cursor_row, const GlyphTable& glyphs, const DumpStyle& style);
void disarm_crash_screen();

// Handlers for SIGINT and SIGQUIT ignored while a child program owns the
// terminal (as system() does), put back by the destructor.
class IgnoreInteractiveSignals {
 public:
  IgnoreInteractiveSignals();
  ~IgnoreInteractiveSignals();
  IgnoreInteractiveSignals(const IgnoreInteractiveSignals&) = delete;
  IgnoreInteractiveSignals& operator=(const IgnoreInteractiveSignals&) = delete;

 private:
  struct sigaction saved_interrupt_ {};
  struct sigaction saved_quit_ {};
};

}  // namespace console
