/*
 * Turns five blocks of past-drawing rows into lookups that reject candidate combinations. The
 * constructor marks barred single numbers and fills sets of pairs, triples, quads and fives, which
 * the tests then only read. Groups are inserted from ascending numbers, so rejects_sorted needs an
 * ascending candidate, and rejects sorts one only after the unsorted test has let it through.
 */
#include "marlek/eliminations.h"

#include <algorithm>
#include <span>

#include "six_number/groups_of_six.h"
#include "six_number/past_drawings.h"

namespace marlek {

namespace {

// Both ends count, so rows 3 to 7 give 5; the empty test keeps a reversed range from becoming a
// huge unsigned size.
std::size_t rows_in(RowRange range) { return range.empty() ? 0 : static_cast<std::size_t>(range.last - range.first + 1); }

}  // namespace

Eliminations::Eliminations(const Parameters& parameters, const drawings::DrawingsTable& table)
    : game_size_(parameters.game_size),
      mandatory_(parameters.mandatory_number),
      barred_(static_cast<std::size_t>(std::max<int>(parameters.game_size, 0)) + 1, 0) {
  const Blocks blocks = blocks_of(parameters);
  // Six numbers hold 15 pairs, 20 triples, 15 quads and 6 fives, so 10 rows in the pairs block
  // reserve room for 150.
  pairs_.reserve(rows_in(blocks.pairs) * 15);
  triples_.reserve(rows_in(blocks.triples) * 20);
  quads_.reserve(rows_in(blocks.quads) * 15);
  fives_.reserve(rows_in(blocks.fives) * 6);
  const auto add_block = [&](RowRange range, int group_size) {
    for (int row = range.first; row <= range.last; ++row) add_row(table, row, group_size);
  };
  add_block(blocks.singles, 1);
  add_block(blocks.pairs, 2);
  add_block(blocks.triples, 3);
  add_block(blocks.quads, 4);
  add_block(blocks.fives, 5);
  no_groups_ = pairs_.empty() && triples_.empty() && quads_.empty() && fives_.empty();
}

void Eliminations::add_row(const drawings::DrawingsTable& table, int row, int group_size) {
  const six_number::InGameNumbers in_game(table, row, game_size_);
  const std::span<const std::int16_t> numbers = in_game.ascending();
  if (group_size == 1) {
    for (const std::int16_t number : numbers) barred_[static_cast<std::size_t>(number)] = 1;
    any_barred_ |= !numbers.empty();
    return;
  }
  switch (group_size) {
    case 2: pairs_.insert_groups(numbers, 2); break;
    case 3: triples_.insert_groups(numbers, 3); break;
    case 4: quads_.insert_groups(numbers, 4); break;
    default: fives_.insert_groups(numbers, 5); break;
  }
}

bool Eliminations::rejects_sorted(const Combination& ascending) const {
  if (no_groups_) return false;
  using namespace six_number;
  return pairs_.contains_any(ascending, pairs_of_six) || triples_.contains_any(ascending, triples_of_six) ||
         quads_.contains_any(ascending, quads_of_six) || fives_.contains_any(ascending, fives_of_six);
}

bool Eliminations::rejects(const Combination& candidate) const {
  return rejects_unsorted(candidate) || rejects_sorted(six_number::print_row_of(candidate));
}

bool Eliminations::bars_mandatory_number() const {
  // The range test must come first: barred_ ends at index game_size_, so a larger or negative
  // mandatory number would index outside it.
  return mandatory_ >= 1 && mandatory_ <= game_size_ && barred_[static_cast<std::size_t>(mandatory_)];
}

}  // namespace marlek
