#pragma once
// The user's command interpreter, run interactively on the terminal.

#include <string>

#include "console/platform.h"

namespace console {

// The interpreter to start: $SHELL, or /bin/sh where it is unset or empty.
std::string choose_shell(const char* shell_variable);

class SystemShell : public Shell {
 public:
  // Starts choose_shell(getenv("SHELL")) with argv[0] its name and no
  // arguments, inheriting the terminal, and waits for it to end. The display
  // must have been suspended by the caller.
  Result run_interactive() override;
};

}  // namespace console
