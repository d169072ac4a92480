#include "marlek/eliminations.h"

#include <algorithm>
#include <array>
#include <bit>
#include <utility>

namespace marlek {

namespace {

constexpr int bits_per_number = 15;

// Positions of every group of `size` out of six, in ascending order.
template <int size>
constexpr auto groups_of_six() {
  constexpr int count = size == 2 ? 15 : size == 3 ? 20 : size == 4 ? 15 : 6;
  std::array<std::array<int, size>, count> groups{};
  int n = 0;
  for (int mask = 0; mask < 64; ++mask) {
    if (std::popcount(static_cast<unsigned>(mask)) != size) continue;
    int k = 0;
    for (int i = 0; i < 6; ++i)
      if (mask & (1 << i)) groups[n][k++] = i;
    ++n;
  }
  return groups;
}

constexpr auto pair_groups = groups_of_six<2>();
constexpr auto triple_groups = groups_of_six<3>();
constexpr auto quad_groups = groups_of_six<4>();
constexpr auto five_groups = groups_of_six<5>();

template <class Key, std::size_t size>
Key key_of(const int* numbers, const std::array<int, size>& group) {
  Key key = 0;
  for (std::size_t i = 0; i < size; ++i) key |= static_cast<Key>(numbers[group[i]]) << (bits_per_number * i);
  return key;
}

template <class Key, std::size_t size, std::size_t count>
bool holds_any(const FlatSet<Key>& set, const int* numbers, const std::array<std::array<int, size>, count>& groups) {
  if (set.empty()) return false;
  for (const auto& group : groups)
    if (set.contains(key_of<Key>(numbers, group))) return true;
  return false;
}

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
    Large key = 0;
    int shift = 0;
    for (int i = 0; i < count; ++i) {
      if (!(mask & (1u << i))) continue;
      key |= static_cast<Large>(numbers[i]) << shift;
      shift += bits_per_number;
    }
    switch (group_size) {
      case 2: pairs_.insert(static_cast<Small>(key)); break;
      case 3: triples_.insert(static_cast<Small>(key)); break;
      case 4: quads_.insert(static_cast<Small>(key)); break;
      default: fives_.insert(key); break;
    }
  }
}

bool Eliminations::rejects(const Candidate& candidate) const {
  if (any_barred_) {
    for (const int number : candidate)
      if (number >= 1 && number <= game_size_ && barred_[static_cast<std::size_t>(number)]) return true;
  }
  if (no_groups_) return false;
  // Groups are kept with their numbers in ascending order.
  int numbers[6];
  for (int i = 0; i < 6; ++i) numbers[i] = candidate[i];
  for (int k = 0; k < 5; ++k)
    for (int l = k + 1; l < 6; ++l)
      if (numbers[k] > numbers[l]) std::swap(numbers[k], numbers[l]);
  return holds_any(pairs_, numbers, pair_groups) || holds_any(triples_, numbers, triple_groups) ||
         holds_any(quads_, numbers, quad_groups) || holds_any(fives_, numbers, five_groups);
}

bool Eliminations::bars_mandatory_number() const {
  return mandatory_ >= 1 && mandatory_ <= game_size_ && barred_[static_cast<std::size_t>(mandatory_)];
}

}  // namespace marlek
