#pragma once
// What the terminal database says about the terminal named by TERM.

#include <optional>
#include <string>

namespace console {

// Why the terminal on standard output cannot be driven full screen: TERM
// unset, a type the terminal database lacks, or one without cursor
// addressing (such as "dumb"). Such a terminal gets plain mode: one line
// for standard error, after "program: ", that says so and how to have the
// full screen; nothing when the terminal can be driven.
std::optional<std::string> undrivable_terminal();

// A capability string of the current terminal, ready to be written out
// (without the padding marks "$<5>" that only tputs understands); empty
// when the terminal has none.
std::string capability(const char* name);

}  // namespace console
