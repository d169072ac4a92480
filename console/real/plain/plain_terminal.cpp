#include "console/real/plain/plain_terminal.h"

#include <unistd.h>

#include "console/real/plain/plain_display.h"
#include "console/real/plain/plain_input.h"
#include "console/real/plain/plain_keyboard.h"
#include "console/real/plain/shell_feed.h"
#include "console/real/process/system_shell.h"

namespace console {

Terminal plain_terminal(const std::string& command, bool output_closed, const InputWatch& beside) {
  const bool typed = ::isatty(STDIN_FILENO);
  const bool output_is_terminal = !output_closed && ::isatty(STDOUT_FILENO);
  // Typed answers see their questions: on the terminal the output goes to
  // (which echoes them), or else through standard error when that is one.
  const int questions = typed && !output_is_terminal && ::isatty(STDERR_FILENO) ? STDERR_FILENO : -1;
  auto display = std::make_unique<PlainDisplay>(command, output_closed ? -1 : STDOUT_FILENO, questions,
                                                typed && output_is_terminal);
  auto input = std::make_shared<PlainInput>(STDIN_FILENO);
  // A terminal gives a shell one line a read, and keeps it interactive.
  auto shell = ::isatty(STDIN_FILENO) ? std::make_unique<SystemShell>()
                                      : std::make_unique<SystemShell>(std::make_unique<ShellFeed>(input));
  return {std::move(display), std::make_unique<PlainKeyboard>(input, beside), std::move(shell)};
}

}  // namespace console
