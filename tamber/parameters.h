#pragma once
// The six answers of the parameter screen, and the drawings each block of
// eliminations looks at.

#include "six_number/elimination_blocks.h"
#include "six_number/run_parameters.h"

namespace tamber {

using six_number::RunParameters;

// The drawings each elimination looks at, of the drawings 1 to `loaded`
// (the most recent first), all counted from drawing 1: the number, pair,
// triple and quad blocks 1 to their answers, the five-number block from
// after the quad block to the last loaded drawing. An answer above the
// loaded drawings is limited to them, a negative one gives an empty block.
six_number::EliminationBlocks elimination_blocks(const RunParameters& parameters, int loaded);

}  // namespace tamber
