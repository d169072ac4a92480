#pragma once
// TAMBER's eliminations by past drawings: the number, pair, triple and quad
// blocks each from drawing 1 to its answer, the five-number block every
// loaded drawing after the quad block (see elimination_blocks), tested as
// the block eliminations of six_number/ test them.

#include "drawings/drawings.h"
#include "six_number/block_eliminations.h"
#include "tamber/parameters.h"

namespace tamber {

using six_number::Combination;

class Eliminations : public six_number::BlockEliminations {
 public:
  // `drawings` holds drawings 1 to drawings.count().
  Eliminations(const RunParameters& parameters, const drawings::DrawingsTable& drawings)
      : BlockEliminations(parameters.game_size, drawings, elimination_blocks(parameters, drawings.count())) {}
};

}  // namespace tamber
