#pragma once
// What the terminal database says about the terminal named by TERM.

#include <optional>
#include <string>

namespace console {

// Why the terminal on standard output cannot be driven full screen: TERM
// unset, a type the terminal database lacks, or one without cursor
// addressing (such as "dumb"). Such a terminal gets plain mode: one line
// for standard error, after "program: ", that says so and how to have the
// full screen; nothing when the terminal can be driven. Throws
// std::runtime_error when the database cannot be read because the open
// files are used up (the process's or the system's), which no plain mode
// mends either.
std::optional<std::string> undrivable_terminal();

// The error of a descriptor opened now: EMFILE or ENFILE where the open
// files are used up, 0 where one can be had (or it fails otherwise). For
// what fails without a reason of its own, such as the terminal database.
int descriptor_shortage();

// A capability string of the current terminal, ready to be written out
// (without the padding marks "$<5>" that only tputs understands); empty
// when the terminal has none.
std::string capability(const char* name);

}  // namespace console
