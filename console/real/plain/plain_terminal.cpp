#include "console/real/terminal.h"

#include <unistd.h>

#include "console/real/plain/plain_display.h"
#include "console/real/plain/plain_keyboard.h"

namespace console {

Terminal plain_terminal(const InputWatch& beside) {
  const bool typed = ::isatty(STDIN_FILENO) && ::isatty(STDERR_FILENO);
  auto display = std::make_unique<PlainDisplay>(STDOUT_FILENO, typed ? STDERR_FILENO : -1);
  ScreenObserver* transcript = &display->transcript();
  return {std::move(display), std::make_unique<PlainKeyboard>(STDIN_FILENO, beside), transcript};
}

}  // namespace console
