#include "console/real/terminal.h"

#include <unistd.h>

#include "console/real/plain/plain_display.h"
#include "console/real/plain/plain_keyboard.h"

namespace console {

Terminal plain_terminal(const std::string& command, bool output_closed) {
  const bool typed = ::isatty(STDIN_FILENO);
  const bool output_is_terminal = !output_closed && ::isatty(STDOUT_FILENO);
  // Typed answers see their questions: on the terminal the output goes to
  // (which echoes them), or else through standard error when that is one.
  const int questions = typed && !output_is_terminal && ::isatty(STDERR_FILENO) ? STDERR_FILENO : -1;
  auto display = std::make_unique<PlainDisplay>(command, output_closed ? -1 : STDOUT_FILENO, questions,
                                                typed && output_is_terminal);
  ScreenObserver* transcript = &display->transcript();
  return {std::move(display), std::make_unique<PlainKeyboard>(), transcript};
}

}  // namespace console
