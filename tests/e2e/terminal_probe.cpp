// A small driver of the real curses terminal for the tmux checks of what
// no program shows on its own. It draws one screen and then acts on keys:
//   n  a lasting note            c  clear it
//   s  a short note              p  more text on the screen (a render)
//   q  the end (the last screen is written out)
// A hangup ends it too.

#include <clocale>
#include <string>

#include "console/real/process/signals.h"
#include "console/real/terminal/curses_terminal.h"

int main() {
  using namespace console;
  std::setlocale(LC_ALL, "");
  install_signal_handlers();
  Terminal terminal = curses_terminal();
  Screen screen;
  screen.put_text("PROBE SCREEN");
  screen.locate(24, 1);
  screen.put_text("ROW 24");
  screen.locate(2, 1);
  terminal.display->render(screen, true);
  for (;;) {
    const auto key = terminal.keyboard->read(std::chrono::milliseconds(-1));
    if (!key || key->kind == KeyEvent::Kind::resize) {
      terminal.display->render(screen, true);
      continue;
    }
    if (key->kind == KeyEvent::Kind::hangup || key->code == 'q') break;
    switch (key->code) {
      case 'n': terminal.display->lasting_note("LASTING NOTE"); break;
      case 'c': terminal.display->lasting_note(""); break;
      case 's': terminal.display->short_note("SHORT NOTE"); break;
      case 'p': screen.put_text("MORE "); break;
      default: break;
    }
    terminal.display->render(screen, true);
  }
  terminal.display->finish(screen);
  return 0;
}
