#pragma once
// MARLEK's eliminations by past drawings: the five blocks of rows that
// follow one another (see elimination_blocks), tested as the block
// eliminations of six_number/ test them.

#include "drawings/drawings.h"
#include "marlek/parameters.h"
#include "six_number/block_eliminations.h"

namespace marlek {

class Eliminations : public six_number::BlockEliminations {
 public:
  // `table` holds the rows loaded, 1 to drawings_used.
  Eliminations(const Parameters& parameters, const drawings::DrawingsTable& table)
      : BlockEliminations(parameters.game_size, table, elimination_blocks(parameters, table.count())),
        mandatory_(parameters.mandatory_number) {}

  // True when a row of the single-number block holds the mandatory number:
  // every candidate holds it, so every candidate is rejected.
  bool bars_mandatory_number() const { return bars(mandatory_); }

 private:
  int mandatory_;
};

}  // namespace marlek
