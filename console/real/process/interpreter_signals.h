#pragma once
// The signals that the wait for the command interpreter looks after while
// one lives: SIGCHLD (the interpreter may have stopped) and the stop
// signals for us (SIGTSTP, SIGTTIN, SIGTTOU) are caught (a stop noted),
// and all four are held back on the calling thread but inside the wait,
// whose mask is `during()`: one that comes just before the wait still ends
// it. The
// handlers that were there (the curses library's for SIGTSTP) and the
// mask come back at the end.

#include <signal.h>

namespace console {

class InterpreterSignals {
 public:
  InterpreterSignals();
  ~InterpreterSignals();
  InterpreterSignals(const InterpreterSignals&) = delete;
  InterpreterSignals& operator=(const InterpreterSignals&) = delete;

  // The mask for the wait (ppoll): the four let through.
  const sigset_t* during() const { return &during_; }
  // The last stop signal that came since the last call, or 0.
  static int take_stop();

 private:
  static constexpr int handled[] = {SIGCHLD, SIGTSTP, SIGTTIN, SIGTTOU};
  struct sigaction kept_[4]{};
  sigset_t before_;
  sigset_t during_;
};

}  // namespace console
