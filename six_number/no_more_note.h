#pragma once
// The note on row 25 once a run of TAMBER or MARLEK can generate no
// combination any more with its answers (none at all, or none beyond those
// printed), ending with how the run is left: with F10, or where the answers
// are lines of a script (which has no F10), by the end of the input.

#include <string>
#include <string_view>

#include "console/answers.h"
#include "console/console.h"

namespace six_number {

// The note, ending with `way_out` (see Console::way_out).
inline std::string no_more_note_with(std::string_view way_out) {
  return " NO FURTHER COMBINATION CAN BE GENERATED WITH THESE ANSWERS. " + std::string(way_out) + " ";
}

// The note as it reads at a terminal and in plain mode.
inline const std::string no_more_note = no_more_note_with(console::run_again_with_f10);
inline const std::string plain_no_more_note = no_more_note_with(console::ends_with_the_input);

// The note for a run on `console`.
inline std::string no_more_note_for(const console::Console& console) { return no_more_note_with(console.way_out()); }

}  // namespace six_number
