#include "console/real/system_shell.h"

#include <signal.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>

#include "console/real/child_process.h"
#include "console/real/signals.h"

namespace console {

std::string choose_shell(const char* shell_variable) {
  if (shell_variable == nullptr || *shell_variable == '\0') return "/bin/sh";
  return shell_variable;
}

Shell::Result SystemShell::run_interactive() {
  const std::string shell = choose_shell(std::getenv("SHELL"));

  // While the interpreter owns the terminal, interrupts typed there are its
  // business, not ours.
  IgnoreInteractiveSignals ignore_interrupts;

  pid_t child = 0;
  const int error = spawn_program(shell, program_name_of(shell), SpawnOptions{}, child);
  if (error == ENOMEM || error == EAGAIN) return Result::out_of_memory;
  if (error != 0) return Result::cannot_start;

  // A termination signal for us ends the interpreter too (as a hangup of
  // its terminal would); then we carry on ending ourselves.
  bool passed_on = false;
  int status = 0;
  for (;;) {
    if (termination_requested() && !passed_on) {
      ::kill(child, SIGHUP);
      ::kill(child, SIGCONT);
      passed_on = true;
    }
    const pid_t result = ::waitpid(child, &status, 0);
    if (result == child) break;
    if (result < 0 && errno != EINTR) break;
  }
  return Result::finished;
}

}  // namespace console
