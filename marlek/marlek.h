#pragma once
// MARLEK: six-number combinations that all hold the user's mandatory number.

#include "console/console.h"

namespace marlek {

void run(console::Console& console);

// Shown on row 25 once nothing more can be generated in a run.
inline constexpr const char* no_more_note =
    " NO FURTHER COMBINATION CAN BE GENERATED WITH THESE ANSWERS. F10: RUN AGAIN ";
// The same in plain mode, which has no F10: the end of the input ends it.
inline constexpr const char* plain_no_more_note =
    " NO FURTHER COMBINATION CAN BE GENERATED WITH THESE ANSWERS. THE PROGRAM ENDS WITH THE INPUT ";

}  // namespace marlek
