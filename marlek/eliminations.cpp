#include "marlek/eliminations.h"

#include <algorithm>
#include <array>
#include <bit>

#include "six_number/groups_of_six.h"

namespace marlek {

namespace {

using six_number::GroupSet;

std::size_t rows_in(RowRange range) { return range.empty() ? 0 : static_cast<std::size_t>(range.last - range.first + 1); }

}  // namespace

Eliminations::Eliminations(const Parameters& parameters, const console::DrawingsTable& table)
    : game_size_(parameters.game_size),
      mandatory_(parameters.mandatory_number),
      barred_(static_cast<std::size_t>(std::max<int>(parameters.game_size, 0)) + 1, 0) {
  const Blocks blocks = blocks_of(parameters);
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

void Eliminations::add_row(const console::DrawingsTable& table, int row, int group_size) {
  // The row's different numbers that a candidate can hold, ascending.
  std::array<int, 6> numbers{};
  int count = 0;
  for (int position = 1; position <= table.positions(); ++position) {
    const int value = table.at(row, position);
    if (value < 1 || value > game_size_) continue;
    // Insert in order, once.
    int at = count;
    while (at > 0 && numbers[at - 1] > value) --at;
    if (at > 0 && numbers[at - 1] == value) continue;
    for (int i = count; i > at; --i) numbers[i] = numbers[i - 1];
    numbers[at] = value;
    ++count;
  }
  if (group_size == 1) {
    for (int i = 0; i < count; ++i) barred_[static_cast<std::size_t>(numbers[i])] = 1;
    any_barred_ |= count > 0;
    return;
  }
  if (count < group_size) return;
  // Every group of `group_size` of the row's numbers, as a bit mask over them.
  for (unsigned mask = 0; mask < (1u << count); ++mask) {
    if (std::popcount(mask) != group_size) continue;
    std::int16_t group[5];
    std::size_t size = 0;
    for (int i = 0; i < count; ++i)
      if (mask & (1u << i)) group[size++] = static_cast<std::int16_t>(numbers[i]);
    const Large key = GroupSet<Large>::key_of({group, size});
    switch (group_size) {
      case 2: pairs_.insert(static_cast<Small>(key)); break;
      case 3: triples_.insert(static_cast<Small>(key)); break;
      case 4: quads_.insert(static_cast<Small>(key)); break;
      default: fives_.insert(key); break;
    }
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
  return mandatory_ >= 1 && mandatory_ <= game_size_ && barred_[static_cast<std::size_t>(mandatory_)];
}

}  // namespace marlek
