#pragma once
// The parameter screen that the two six-number generators share: the
// printer-echo advice and the six questions about the game and the blocks
// of past drawings.

#include <cstdint>
#include <functional>

#include "console/console.h"

namespace console {

struct GeneratorAnswers {
  std::int16_t game_size = 0;
  std::int16_t drawings_used = 0;
  std::int16_t number_block = 0;
  std::int16_t pair_block = 0;
  std::int16_t triple_block = 0;
  std::int16_t quad_block = 0;
};

// Rows 2 and 3 from column 7, each line ended.
void print_printer_echo_advice(Console& console);

// The six questions at column 10 from row 4 to row 19. The first is asked in
// black on light grey (its prompt, "? " and answer); `after_game_size` runs
// right after that answer, before the normal colours come back.
GeneratorAnswers ask_generator_questions(Console& console,
                                         const std::function<void(std::int16_t)>& after_game_size = {});

}  // namespace console
