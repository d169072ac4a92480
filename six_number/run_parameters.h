#pragma once
// The parameter screen that TAMBER and MARLEK share: the printer-echo
// advice and the six questions about the game and the blocks of past
// drawings, with their answers.

#include <cstdint>

#include "console/console.h"

namespace six_number {

// The answers as typed, each a signed 16-bit number. Each program says
// which drawings each block answer selects.
struct RunParameters {
  std::int16_t game_size = 0;
  std::int16_t drawings_used = 0;
  std::int16_t number_block = 0;
  std::int16_t pair_block = 0;
  std::int16_t triple_block = 0;
  std::int16_t quad_block = 0;
};

// The printer-echo advice on rows 2 and 3 from column 7, then the six
// questions at column 10 from row 4 to row 19. The first is asked in black
// on light grey (its prompt, "? " and answer), the others in the normal
// colours.
RunParameters ask_run_parameters(console::Console& console);

}  // namespace six_number
