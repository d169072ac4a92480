// Which terminals the programs cannot drive full screen (they get plain
// mode), and why.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "console/real/terminal/terminfo.h"
#include "testkit/scoped_settings.h"

namespace console {
namespace {

using testkit::ScopedVariable;

// Each row sets TERM, asks undrivable_terminal() for its verdict and compares the whole message,
// so any rewording there must be repeated in the table.
TEST(UndrivableTerminal, NamesTermAndWhatToDo) {
  struct Case {
    // nullopt stands for an unset TERM and "" for one set but empty; both must give the same
    // message.
    std::optional<std::string> term;
    const char* expected;  // nullptr: the terminal can be driven
  };
  const Case cases[] = {
      {"xterm-foo",
       "the terminal type TERM=xterm-foo is not known here (no terminfo entry): plain mode (for the full "
       "screen run with TERM=xterm-256color or install its terminfo)"},
      {"dumb",
       "the terminal type TERM=dumb cannot place the cursor: plain mode (for the full screen run with "
       "TERM=xterm-256color, or the type of your terminal)"},
      {std::nullopt,
       "TERM is not set: plain mode (for the full screen run with TERM=xterm-256color, or the type of your "
       "terminal)"},
      {"",
       "TERM is not set: plain mode (for the full screen run with TERM=xterm-256color, or the type of your "
       "terminal)"},
      {"xterm", nullptr},
      {"xterm-256color", nullptr},
  };
  for (const Case& c : cases) {
    // Must come before the call below, which takes no argument and so learns the row's type only
    // from the environment.
    const ScopedVariable term("TERM", c.term);
    const auto problem = undrivable_terminal();
    if (c.expected == nullptr) {
      // Dereferencing term relies on every nullptr row naming a terminal.
      EXPECT_FALSE(problem) << *c.term << ": " << problem.value_or("");
    } else {
      // If no problem is reported, "(none)" makes the comparison fail readably instead of reading
      // an empty optional.
      EXPECT_EQ(problem.value_or("(none)"), c.expected) << c.term.value_or("unset");
    }
  }
}

}  // namespace
}  // namespace console
