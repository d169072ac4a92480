#include "console/real/terminal.h"

#include <unistd.h>

#include "console/real/plain/plain_display.h"
#include "console/real/plain/plain_input.h"
#include "console/real/plain/plain_keyboard.h"
#include "console/real/plain/shell_feed.h"
#include "console/real/process/system_shell.h"

namespace console {

Terminal plain_terminal(const InputWatch& beside) {
  const bool typed = ::isatty(STDIN_FILENO) && ::isatty(STDERR_FILENO);
  auto display = std::make_unique<PlainDisplay>(STDOUT_FILENO, typed ? STDERR_FILENO : -1);
  ScreenObserver* transcript = &display->transcript();
  auto input = std::make_shared<PlainInput>(STDIN_FILENO);
  // A terminal gives a shell one line a read, and keeps it interactive.
  auto shell = ::isatty(STDIN_FILENO) ? std::make_unique<SystemShell>()
                                      : std::make_unique<SystemShell>(std::make_unique<ShellFeed>(input));
  return {std::move(display), std::make_unique<PlainKeyboard>(input, beside), std::move(shell), transcript};
}

}  // namespace console
