/*
 * Answers before the first draw whether the loop has any line to find.
 */
#include "marlek/engine.h"

namespace marlek {

bool nothing_can_be_printed(const Parameters& p, const Eliminations& eliminations) {
  return p.game_size <= 5 || p.mandatory_number < 1 || p.mandatory_number > p.game_size ||
         eliminations.bars_mandatory_number();
}

}  // namespace marlek
