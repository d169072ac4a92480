/*
 * Records the numbers and the groups of two to five numbers that occurred in given ranges of past
 * drawings, and tells whether a sorted six holds a recorded group. The constructor sizes the
 * tables and feeds in the drawings one by one; after that rejects_sorted only reads them. Small
 * games keep numbers, pairs and triples in 64-bit masks, larger ones in bit arrays and group sets;
 * quads and fives go into group sets for both.
 */
#include "tamber/eliminations.h"

#include <algorithm>

#include "six_number/past_drawings.h"

namespace tamber {

Eliminations::Eliminations(const RunParameters& parameters, const drawings::DrawingsTable& drawings)
    : game_size_(parameters.game_size),
      small_game_(parameters.game_size >= 1 && parameters.game_size <= largest_small_game),
      numbers_(static_cast<std::size_t>(std::max(0, static_cast<int>(parameters.game_size))) / 64 + 1, 0) {
  // A game of fewer than six numbers has no candidate to test (and a
  // negative size must not size a table): nothing is eliminated.
  if (game_size_ < 6) return;
  const Blocks blocks = Blocks::for_answers(parameters, drawings.count());
  if (small_game_) {
    pair_partners_.assign(64, 0);
    // Without a triple block the table stays empty, and add_drawing skips its triple loop.
    if (blocks.triples > 0) triple_partners_.assign(64 * 64, 0);
  } else if (blocks.pairs > 0 && game_size_ <= largest_pair_matrix_game) {
    // Bits run from 0 to game_size: a game of 100 takes 100 / 64 + 1 = 2 words a row, in 101 rows.
    pair_row_words_ = static_cast<std::size_t>(game_size_) / 64 + 1;
    pair_matrix_.assign(pair_row_words_ * static_cast<std::size_t>(game_size_ + 1), 0);
  }
  for (int drawing = 1; drawing <= drawings.count(); ++drawing)
    add_drawing(six_number::InGameNumbers(drawings, drawing, game_size_).ascending(), drawing, blocks);
  // Worked out once all drawings are in, so that rejects_sorted can skip its lookups when nothing
  // was recorded.
  empty_ = !any_numbers_ && !any_pairs_ && !any_triples_ && triples_.empty() && quads_.empty() && fives_.empty();
}

void Eliminations::add_drawing(std::span<const std::int16_t> values, int drawing, const Blocks& blocks) {
  if (small_game_) {
    const auto bit = [](std::int16_t v) { return std::uint64_t{1} << v; };
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (drawing <= blocks.numbers) number_mask_ |= bit(values[i]);
      for (std::size_t j = 0; j < values.size(); ++j) {
        if (j == i) continue;
        if (drawing <= blocks.pairs) pair_partners_[static_cast<std::size_t>(values[i])] |= bit(values[j]);
        if (drawing > blocks.triples) continue;
        for (std::size_t k = 0; k < values.size(); ++k) {
          if (k == i || k == j) continue;
          // Every order of i, j and k is visited, so a lookup need not sort: for 3, 10 and 20,
          // word 3 * 64 + 10 = 202 gets bit 20.
          triple_partners_[static_cast<std::size_t>(values[i]) * 64 + static_cast<std::size_t>(values[j])] |= bit(values[k]);
          any_triples_ = true;
        }
      }
    }
    any_numbers_ |= number_mask_ != 0;
    if (drawing <= blocks.pairs) any_pairs_ |= values.size() >= 2;
  }
  if (drawing <= blocks.quads) quads_.insert_groups(values, 4);
  if (drawing >= blocks.fives_first && drawing <= blocks.fives_last) fives_.insert_groups(values, 5);
  // Quads and fives have to be stored before this return, as small games use those sets too.
  if (small_game_) return;
  if (drawing <= blocks.triples) triples_.insert_groups(values, 3);
  if (drawing <= blocks.numbers) {
    for (const std::int16_t v : values) {
      numbers_[static_cast<std::size_t>(v) / 64] |= std::uint64_t{1} << (v % 64);
      any_numbers_ = true;
    }
  }
  if (drawing <= blocks.pairs) {
    if (!pair_matrix_.empty()) {
      for (std::size_t i = 0; i < values.size(); ++i)
        for (std::size_t j = i + 1; j < values.size(); ++j) {
          // values ascend, so a pair is held only in the row of its lower number: 5 and 70, at two
          // words a row, set bit 6 of word 5 * 2 + 1 = 11.
          const std::size_t at = static_cast<std::size_t>(values[i]) * pair_row_words_ + (static_cast<std::size_t>(values[j]) >> 6);
          pair_matrix_[at] |= std::uint64_t{1} << (values[j] & 63);
        }
    } else {
      pairs_.insert_groups(values, 2);
    }
    any_pairs_ |= values.size() >= 2;
  }
}

// s must ascend, as the pair matrix is filled for ascending pairs only. Single numbers, and the
// pairs and triples of small games, are not tested here; Engine::generate calls rejects_unsorted
// first.
bool Eliminations::rejects_sorted(const Combination& s) const {
  if (empty_) return false;
  using namespace six_number;
  if (any_pairs_ && !small_game_) {
    if (!pair_matrix_.empty()) {
      bool hit = false;
      for (const auto& p : pairs_of_six) hit |= pair_bit(s[static_cast<std::size_t>(p[0])], s[static_cast<std::size_t>(p[1])]);
      if (hit) return true;
    } else if (pairs_.contains_any(s, pairs_of_six)) {
      return true;
    }
  }
  return triples_.contains_any(s, triples_of_six) || quads_.contains_any(s, quads_of_six) ||
         fives_.contains_any(s, fives_of_six);
}

}  // namespace tamber
