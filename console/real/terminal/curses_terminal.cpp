/*
 * Starts curses through the display, then sets key modes through the keyboard, which needs curses
 * running.
 */
#include "console/real/terminal/curses_terminal.h"

#include "console/real/process/system_shell.h"
#include "console/real/terminal/curses_display.h"
#include "console/real/terminal/curses_keyboard.h"

namespace console {

Terminal curses_terminal(const InputWatch& beside) {
  auto display = std::make_unique<CursesDisplay>();
  auto keyboard = std::make_unique<CursesKeyboard>(*display, beside);
  // Only now are raw and noecho set; continued() compares against these modes.
  display->keep_program_modes();
  // Moving the pointer leaves the display in place, so the keyboard's reference holds.
  return {std::move(display), std::move(keyboard), std::make_unique<SystemShell>()};
}

}  // namespace console
