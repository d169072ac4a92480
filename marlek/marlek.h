#pragma once
// MARLEK: six-number combinations that all hold the user's mandatory number.

#include "console/console.h"

namespace marlek {

void run(console::Console& console);

// Shown on row 25 once nothing more can be generated in a run.
inline constexpr const char* no_more_note =
    " NO FURTHER COMBINATION CAN BE GENERATED WITH THESE ANSWERS. F10: RUN AGAIN ";

}  // namespace marlek
