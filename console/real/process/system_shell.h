#pragma once
// The user's command interpreter, run interactively on the terminal.

#include <functional>
#include <string>

#include "console/platform.h"

namespace console {

// The interpreter to start: $SHELL, or /bin/sh where it is unset or empty.
std::string choose_shell(const char* shell_variable);

class SystemShell : public Shell {
 public:
  // `before_wait` runs each time between the look for a termination signal
  // and the wait for the interpreter (tests: a signal that comes just then).
  explicit SystemShell(std::function<void()> before_wait = {}) : before_wait_(std::move(before_wait)) {}

  // Starts choose_shell(getenv("SHELL")) with argv[0] its name and no
  // arguments, inheriting the terminal, and waits for it to end, whatever
  // its exit status. The display must have been suspended by the caller.
  //
  // A termination signal that comes meanwhile (SIGTERM, SIGHUP) ends the
  // interpreter too, as a hangup of its terminal would: it is sent SIGHUP
  // and SIGCONT, and so is its process group when it leads one of its own
  // (an interactive shell with job control, which passes the hangup on to
  // its jobs). The wait then goes on until it has ended; the caller ends
  // the program afterwards. No signal is lost between the look and the wait.
  std::optional<Failure> run_interactive() override;

 private:
  std::function<void()> before_wait_;
};

}  // namespace console
