/*
 * Builds matching display and keyboard pairs and hands their ownership to the caller.
 */
#include "console/real/terminal.h"

#include <unistd.h>

#include "console/real/curses_display.h"
#include "console/real/curses_keyboard.h"
#include "console/real/plain_display.h"
#include "console/real/plain_keyboard.h"

namespace console {

Terminal curses_terminal() {
  auto display = std::make_unique<CursesDisplay>();
  // The keyboard is built on the display, so the display must exist first.
  auto keyboard = std::make_unique<CursesKeyboard>(*display);
  return {std::move(display), std::move(keyboard)};
}

Terminal plain_terminal() {
  const bool typed = ::isatty(STDIN_FILENO) && ::isatty(STDERR_FILENO);
  auto display = std::make_unique<PlainDisplay>(STDOUT_FILENO, typed ? STDERR_FILENO : -1);
  // Taken while `display` still owns the object; the return below moves it away.
  ScreenObserver* transcript = &display->transcript();
  return {std::move(display), std::make_unique<PlainKeyboard>(), transcript};
}

}  // namespace console
