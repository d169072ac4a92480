#pragma once
// The eliminations by past drawings of TAMBER and MARLEK. A row of a block
// rejects a candidate when it holds at least the block's count of the
// candidate's numbers (1 for the number block, 2 for pairs, up to 5). That
// is the same as one of the candidate's groups of that size being a group
// of the row's numbers, so every block is kept as an index of all groups
// of its size that its rows hold, and a candidate is tested by looking its
// own groups up: 6 + 15 + 20 + 15 + 6 look-ups at most, however many rows.
// A row's values outside 1 to game_size can never be one of the
// candidate's, and a value it holds twice counts once.
//
// The numbers, pairs and groups of three are kept as words of partners in
// games whose numbers fit in one 64-bit word (SmallGameBlocks), so that
// they drop most candidates before these are sorted; larger games keep a
// bit per number and indexes of pairs and groups of three
// (LargeGameBlocks). Groups of four and five are always in indexes
// (GroupIndex: a bit set over all groups where the game is small enough,
// else a hash set).

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <variant>
#include <vector>

#include "drawings/drawings.h"
#include "six_number/combination.h"
#include "six_number/elimination_blocks.h"
#include "six_number/group_index.h"
#include "six_number/groups_of_six.h"

namespace six_number {

// Games of up to 63 numbers: the numbers of the number block, the numbers
// that make a forbidden pair with a, and those that make a forbidden group
// of three with a and b, each a word with bit x for number x.
class SmallGameBlocks {
 public:
  static constexpr int largest_game = 63;

  void add_numbers(std::span<const std::int16_t> ascending);
  void add_pairs(std::span<const std::int16_t> ascending);
  void add_triples(std::span<const std::int16_t> ascending);

  bool empty() const { return numbers_ == 0 && !any_pairs_ && !any_triples_; }
  bool holds_number(int n) const { return (numbers_ >> n) & 1; }
  bool rejects_unsorted(const Combination& candidate) const {
    if (empty()) return false;
    const std::uint64_t held = word_of(candidate);
    if (held & numbers_) return true;
    std::uint64_t hit = 0;
    for (const std::int16_t n : candidate) hit |= pair_partners_[static_cast<std::size_t>(n)];
    if (hit & held) return true;
    if (!any_triples_) return false;
    for (const auto& p : pairs_of_six)
      hit |= triple_partners_[static_cast<std::size_t>(candidate[static_cast<std::size_t>(p[0])]) * 64 +
                              static_cast<std::size_t>(candidate[static_cast<std::size_t>(p[1])])];
    return (hit & held) != 0;
  }
  bool rejects_sorted(const Combination&) const { return false; }

  std::uint64_t numbers() const { return numbers_; }
  std::uint64_t partners(int a) const { return pair_partners_[static_cast<std::size_t>(a)]; }
  std::uint64_t partners(int a, int b) const {
    return any_triples_ ? triple_partners_[static_cast<std::size_t>(a) * 64 + static_cast<std::size_t>(b)] : 0;
  }

 private:
  std::uint64_t numbers_ = 0;
  std::array<std::uint64_t, 64> pair_partners_{};  // [a]: every b of a forbidden pair {a, b}
  std::vector<std::uint64_t>
      triple_partners_;  // [a * 64 + b]: every c of a forbidden group {a, b, c}, once there is one
  bool any_pairs_ = false;
  bool any_triples_ = false;
};

// Games of more numbers: a bit per number of the number block, and the
// pairs and groups of three in indexes, looked up once sorted.
class LargeGameBlocks {
 public:
  LargeGameBlocks(int game_size, std::size_t most_pairs, std::size_t most_triples)
      : numbers_(static_cast<std::size_t>(game_size) / 64 + 1, 0),
        pairs_(game_size, most_pairs),
        triples_(game_size, most_triples) {}
  void add_numbers(std::span<const std::int16_t> ascending);
  void add_pairs(std::span<const std::int16_t> ascending) { pairs_.insert_groups(ascending); }
  void add_triples(std::span<const std::int16_t> ascending) { triples_.insert_groups(ascending); }

  bool empty() const { return !any_numbers_ && pairs_.empty() && triples_.empty(); }
  bool holds_number(int n) const { return (numbers_[static_cast<std::size_t>(n) >> 6] >> (n & 63)) & 1; }
  bool rejects_unsorted(const Combination& candidate) const {
    if (!any_numbers_) return false;
    std::uint64_t hit = 0;
    for (const std::int16_t n : candidate) hit |= numbers_[static_cast<std::size_t>(n) >> 6] >> (n & 63);
    return (hit & 1) != 0;
  }
  bool rejects_sorted(const Combination& ascending) const {
    return pairs_.contains_any<pairs_of_six>(ascending) || triples_.contains_any<triples_of_six>(ascending);
  }

 private:
  std::vector<std::uint64_t> numbers_;  // a bit per number 0 to game_size
  bool any_numbers_ = false;
  GroupIndex<2> pairs_;
  GroupIndex<3> triples_;
};

class BlockEliminations {
 public:
  static constexpr int largest_small_game = SmallGameBlocks::largest_game;

  // `blocks` within the rows of `table`. A game of fewer than six numbers
  // (no candidate can be drawn) eliminates nothing.
  BlockEliminations(int game_size, const drawings::DrawingsTable& table, const EliminationBlocks& blocks);

  // The candidate is six different numbers from 1 to game_size. The tests
  // that need no order come first (they drop most candidates before they
  // are sorted), then those on the sorted candidate; it is rejected exactly
  // when one of the two rejects.
  bool rejects_unsorted(const Combination& candidate) const {
    return std::visit([&](const auto& low) { return low.rejects_unsorted(candidate); }, low_);
  }
  bool rejects_sorted(const Combination& ascending) const {
    return std::visit([&](const auto& low) { return low.rejects_sorted(ascending); }, low_) ||
           quads_.contains_any<quads_of_six>(ascending) || fives_.contains_any<fives_of_six>(ascending);
  }
  // Both, for six numbers in any order.
  bool rejects(const Combination& candidate) const {
    return rejects_unsorted(candidate) || rejects_sorted(print_row_of(candidate));
  }

  bool empty() const {
    return std::visit([](const auto& low) { return low.empty(); }, low_) && quads_.empty() && fives_.empty();
  }
  // True when a row of the number block holds `number`.
  bool bars(int number) const {
    return number >= 1 && number <= game_size_ &&
           std::visit([&](const auto& low) { return low.holds_number(number); }, low_);
  }

  // Games of up to largest_small_game numbers (0 in larger ones): the
  // numbers of the number block, the numbers that make a forbidden pair
  // with a, and those that make a forbidden group of three with a and b.
  std::uint64_t banned_numbers() const { return small() ? small()->numbers() : 0; }
  std::uint64_t banned_with(int a) const { return small() ? small()->partners(a) : 0; }
  std::uint64_t banned_with(int a, int b) const { return small() ? small()->partners(a, b) : 0; }

 private:
  const SmallGameBlocks* small() const { return std::get_if<SmallGameBlocks>(&low_); }

  int game_size_;
  std::variant<SmallGameBlocks, LargeGameBlocks> low_;
  GroupIndex<4> quads_;
  GroupIndex<5> fives_;
};

}  // namespace six_number
