/*
 * Turns the chosen rows of past drawings into look-up structures that later reject candidates. The
 * constructor first picks the small or large form by game size and sizes the indexes, then feeds
 * each block's rows through the matching add method. Numbers, pairs and triples go to the form
 * picked, groups of four and five to their own indexes. Nothing is added after construction.
 */
#include "six_number/block_eliminations.h"

#include "six_number/past_drawings.h"

namespace six_number {

namespace {

constexpr std::uint64_t bit(std::int16_t n) { return std::uint64_t{1} << n; }

// At most the groups of `size` that the rows of a block hold.
std::size_t most_groups(const RowRange& rows, int size) {
  constexpr std::size_t of_six[] = {1, 6, 15, 20, 15, 6};
  // An upper bound, as rows may share groups: 10 rows of fours give 10 * 15 = 150. An empty range
  // gives 0, which leaves the index without storage.
  return rows.rows() * of_six[size];
}

}  // namespace

void SmallGameBlocks::add_numbers(std::span<const std::int16_t> ascending) {
  for (const std::int16_t n : ascending) numbers_ |= bit(n);
}

void SmallGameBlocks::add_pairs(std::span<const std::int16_t> ascending) {
  for (const std::int16_t a : ascending)
    for (const std::int16_t b : ascending)
      if (a != b) pair_partners_[static_cast<std::size_t>(a)] |= bit(b);
  // A row with a single number left forms no pair, so it must not make the blocks count as
  // non-empty.
  any_pairs_ |= ascending.size() >= 2;
}

void SmallGameBlocks::add_triples(std::span<const std::int16_t> ascending) {
  if (ascending.size() < 3) return;
  // The 4096 words are allocated only once a triple exists; until then any_triples_ keeps readers
  // off the empty vector.
  if (triple_partners_.empty()) triple_partners_.assign(64 * 64, 0);
  // Every order of a and b is stored because candidates are looked up unsorted: 3, 8, 20 sets bit
  // 20 in both word 3 * 64 + 8 and word 8 * 64 + 3.
  for (const std::int16_t a : ascending)
    for (const std::int16_t b : ascending)
      for (const std::int16_t c : ascending)
        if (a != b && a != c && b != c)
          triple_partners_[static_cast<std::size_t>(a) * 64 + static_cast<std::size_t>(b)] |= bit(c);
  any_triples_ = true;
}

void LargeGameBlocks::add_numbers(std::span<const std::int16_t> ascending) {
  // Number 70 lands in word 1, bit 6.
  for (const std::int16_t n : ascending) numbers_[static_cast<std::size_t>(n) >> 6] |= bit(n & 63);
  any_numbers_ |= !ascending.empty();
}

BlockEliminations::BlockEliminations(int game_size, const drawings::DrawingsTable& table,
                                     const EliminationBlocks& blocks)
    : game_size_(game_size) {
  // A game of fewer than six numbers has no candidate to test (and a
  // negative size must not size a table): nothing is eliminated.
  if (game_size < 6) return;
  const auto& [numbers, pairs, triples, quads, fives] = blocks;
  if (game_size <= largest_small_game) {
    low_.emplace<SmallGameBlocks>();
  } else {
    low_.emplace<LargeGameBlocks>(game_size, most_groups(pairs, 2), most_groups(triples, 3));
  }
  quads_ = GroupIndex<4>(game_size, most_groups(quads, 4));
  fives_ = GroupIndex<5>(game_size, most_groups(fives, 5));
  const auto each_row = [&](const RowRange& rows, const auto& add) {
    // Both ends are included, so the default range 1 to 0 runs no step.
    for (int row = rows.first; row <= rows.last; ++row) add(InGameNumbers(table, row, game_size).ascending());
  };
  std::visit(
      [&](auto& low) {
        each_row(numbers, [&](std::span<const std::int16_t> n) { low.add_numbers(n); });
        each_row(pairs, [&](std::span<const std::int16_t> n) { low.add_pairs(n); });
        each_row(triples, [&](std::span<const std::int16_t> n) { low.add_triples(n); });
      },
      low_);
  each_row(quads, [&](std::span<const std::int16_t> n) { quads_.insert_groups(n); });
  each_row(fives, [&](std::span<const std::int16_t> n) { fives_.insert_groups(n); });
}

}  // namespace six_number
