#pragma once
// The combinations accepted in a run, and an index of every group of four
// numbers they hold. A candidate has four or more numbers in common with an
// accepted combination exactly when one of its 15 groups of four is a group
// of that combination, so the four-in-common test is a few look-ups,
// whatever the size of the system. The index is chosen once, by the size of
// the game (see system_index/):
//   up to 63 numbers    TripleWords: for every group of three, the word of
//                       the numbers that complete it to a group of four
//   up to 402 numbers   QuadBits: one bit for every group of four of the game
//   beyond              QuadHash: a hash set of the groups met, grown a
//                       shard at a time

#include <cstddef>
#include <cstdint>
#include <variant>
#include <vector>

#include "six_number/combination.h"
#include "tamber/system_index/quad_bits.h"
#include "tamber/system_index/quad_hash.h"
#include "tamber/system_index/triple_words.h"

namespace tamber {

using six_number::Combination;

class SystemStore {
 public:
  using Index = std::variant<TripleWords, QuadBits, QuadHash<std::uint32_t>, QuadHash<std::uint64_t>>;

  explicit SystemStore(int game_size);

  // `ascending`: six different numbers from 1 to game_size, sorted.
  bool shares_four(const Combination& ascending) const {
    return std::visit([&](const auto& index) { return index.shares_four(ascending); }, index_);
  }
  // Keeps the combination (draw order) and indexes its groups of four.
  void accept(const Combination& drawn, const Combination& ascending) {
    accepted_store_.push_back(drawn);
    std::visit([&](auto& index) { index.add(ascending); }, index_);
  }

  // Games of up to 63 numbers, a < b < c: the numbers that make a group of
  // four of an accepted line with them.
  std::uint64_t fourth_numbers(int a, int b, int c) const {
    return std::get<TripleWords>(index_).fourth_numbers(a, b, c);
  }

  const std::vector<Combination>& accepted_store() const { return accepted_store_; }
  // Takes the accepted combinations out; the store keeps its index (of no
  // use without them: release the store soon after).
  std::vector<Combination> take_lines() { return std::move(accepted_store_); }
  std::int64_t accepted_count() const { return static_cast<std::int64_t>(accepted_store_.size()); }

  const Index& index() const { return index_; }
  std::size_t index_bytes() const {
    return std::visit([](const auto& index) { return index.bytes(); }, index_);
  }

 private:
  static Index index_for(int game_size);

  std::vector<Combination> accepted_store_;
  Index index_;
};

}  // namespace tamber
