#pragma once
// The user's command interpreter, run interactively on the terminal, or in
// plain mode fed from the program's input.

#include <poll.h>

#include <functional>
#include <memory>
#include <string>

#include "console/platform.h"

namespace console {

// The interpreter to start: $SHELL, or /bin/sh where it is unset or empty.
std::string choose_shell(const char* shell_variable);

// The interpreter's standard input where it is not the terminal's: a pipe
// that the wait for the interpreter keeps supplying (plain mode, see
// ShellFeed).
class ShellInput {
 public:
  virtual ~ShellInput() = default;
  // Makes it ready for one run of the interpreter: 0, or the errno value
  // of the failure.
  virtual int open() = 0;
  // The descriptor that becomes the interpreter's standard input.
  virtual int interpreter_end() const = 0;
  // Supplies what it can now, given what the last poll reported of the two
  // descriptors; then sets them for the next poll (a negative descriptor:
  // nothing to wait for) and returns the longest wait in milliseconds
  // before the next call (-1: none).
  virtual int move_on(pollfd& first, pollfd& second) = 0;
  // After the interpreter has ended: what it never read goes back to where
  // it came from.
  virtual void give_back() = 0;
};

class SystemShell : public Shell {
 public:
  // `before_wait` runs each time between the look for a termination signal
  // and the wait for the interpreter (tests: a signal that comes just then).
  explicit SystemShell(std::function<void()> before_wait = {}) : before_wait_(std::move(before_wait)) {}
  // The interpreter reads `input` instead (plain mode).
  explicit SystemShell(std::unique_ptr<ShellInput> input, std::function<void()> before_wait = {})
      : input_(std::move(input)), before_wait_(std::move(before_wait)) {}

  // Starts choose_shell(getenv("SHELL")) with argv[0] its name and no
  // arguments, inheriting the terminal (or given its input, see above), and waits for
  // it to end, whatever its exit status. The display must have been suspended by the caller.
  //
  // A termination signal that comes meanwhile (SIGTERM, SIGHUP) ends the
  // interpreter too, as a hangup of its terminal would: it is sent SIGHUP
  // and SIGCONT, and so is its process group when it leads one of its own
  // (an interactive shell with job control, which passes the hangup on to
  // its jobs). The wait then goes on until it has ended; the caller ends
  // the program afterwards. No signal is lost between the look and the wait.
  std::optional<Failure> run_interactive() override;

 private:
  std::unique_ptr<ShellInput> input_;  // none: the terminal's own input
  std::function<void()> before_wait_;
};

}  // namespace console
