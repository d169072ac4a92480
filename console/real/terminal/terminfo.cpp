/*
 * Asks the terminfo database, through the low-level curses calls, whether the terminal can be
 * driven and which strings it has. undrivable_terminal loads an entry only to test it and frees it
 * again, so capability, which reads the current entry, needs a terminal that has been set up
 * separately.
 */
#include "console/real/terminal/terminfo.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <fcntl.h>
#include <term.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace console {
namespace {

constexpr const char* plain = ": plain mode";
constexpr const char* advice = " (for the full screen run with TERM=xterm-256color, or the type of your terminal)";

}  // namespace

std::optional<std::string> undrivable_terminal() {
  const char* type = std::getenv("TERM");
  if (type == nullptr || *type == '\0') return std::string("TERM is not set") + plain + advice;
  const std::string name = type;
  int error = 0;
  // Given an error pointer, setupterm returns ERR on failure instead of printing a message and
  // exiting the process.
  if (setupterm(type, STDOUT_FILENO, &error) != OK) {
    // The database says nothing of why: a type it lacks looks the same as
    // a database that could not be opened.
    if (const int shortage = descriptor_shortage(); shortage != 0) {
      throw std::runtime_error(std::string("the terminal cannot be set up: ") + std::strerror(shortage));
    }
    return "the terminal type TERM=" + name + " is not known here (no terminfo entry)" + plain +
           " (for the full screen run with TERM=xterm-256color or install its terminfo)";
  }
  const char* address = tigetstr("cup");
  const bool can_address = address != nullptr && address != reinterpret_cast<const char*>(-1);
  // address points into the entry freed here, so it is tested before this and not used after.
  del_curterm(cur_term);
  if (!can_address) return "the terminal type TERM=" + name + " cannot place the cursor" + plain + advice;
  return std::nullopt;
}

int descriptor_shortage() {
  const int probe = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  const int error = errno;
  if (probe >= 0) {
    ::close(probe);
    return 0;
  }
  return error == EMFILE || error == ENFILE ? error : 0;
}

std::string capability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  std::string text;
  for (const char* p = value; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = std::strchr(p, '>');
      if (end != nullptr) {
        // The loop's ++p then steps past the '>': "ab$<5>c" gives "abc". A "$<" with no '>' after
        // it is copied as it stands.
        p = end;
        continue;
      }
    }
    text += *p;
  }
  return text;
}

}  // namespace console
