#pragma once
// The groups of four of a system in a hash set, for games too large for a
// bit set over all their groups of four. Each group is known by its rank
// (see six_number/group_ranks.h), scrambled one to one over the rank's bits; the top
// bits of the scrambled rank choose one of some thousands of shards, and a
// shard keeps only the bits below them, plus 1 (0 marks an empty slot),
// in a Word. Each shard is an open table with linear probing, at most 4/5
// full, grown by half when it fills: growing copies one shard, never the
// whole set, so that the set holds some 5 to 7.5 bytes a group.

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "six_number/binomial.h"
#include "six_number/combination.h"
#include "six_number/group_ranks.h"
#include "six_number/groups_of_six.h"

namespace tamber {

// `Word`: std::uint32_t for games whose groups of four fit in 45 bits (up
// to some 5,600 numbers), std::uint64_t beyond.
template <class Word>
class QuadHash {
 public:
  // The shards' part of a scrambled rank holds the bits a Word cannot.
  static constexpr int word_bits = static_cast<int>(sizeof(Word) * 8) - 1;
  static constexpr int fewest_shard_bits = 10;
  // The largest rank bits the Word takes with at most 2^14 shards.
  static constexpr int most_rank_bits = word_bits + (sizeof(Word) == 4 ? 14 : 1);

  explicit QuadHash(int game_size) : ranks_(game_size) {
    const unsigned __int128 groups = six_number::binomial(game_size, 4);
    int bits = 1;
    while (bits < 64 && (static_cast<unsigned __int128>(1) << bits) < groups) ++bits;
    bits_ = std::max(bits, fewest_shard_bits + 10);
    shard_bits_ = std::max(fewest_shard_bits, bits_ - word_bits);
    rest_bits_ = bits_ - shard_bits_;
    mask_ = bits_ == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << bits_) - 1;
    shards_.resize(std::size_t{1} << shard_bits_);
  }

  bool shares_four(const six_number::Combination& ascending) const {
    const auto rows = ranks_.rows_of(ascending);
    // The slots of all fifteen asked for at once: most are outside the
    // caches.
    std::array<std::uint64_t, 15> x;
    for (std::size_t g = 0; g < 15; ++g) {
      x[g] = scrambled(ranks_.rank(rows, six_number::quads_of_six[g]));
      const Shard& s = shard_of(x[g]);
      if (s.capacity != 0) __builtin_prefetch(&s.slots[home(key_of(x[g]), s.capacity)]);
    }
    for (const std::uint64_t v : x)
      if (contains(v)) return true;
    return false;
  }

  void add(const six_number::Combination& ascending) {
    const auto rows = ranks_.rows_of(ascending);
    for (const auto& q : six_number::quads_of_six) insert(scrambled(ranks_.rank(rows, q)));
  }

  std::size_t bytes() const {
    std::size_t total = shards_.capacity() * sizeof(Shard);
    for (const Shard& s : shards_) total += s.capacity * sizeof(Word);
    return total;
  }

  std::size_t size() const {
    std::size_t total = 0;
    for (const Shard& s : shards_) total += s.size;
    return total;
  }

 private:
  struct Shard {
    std::unique_ptr<Word[]> slots;
    std::size_t capacity = 0;
    std::size_t size = 0;
  };

  // One to one over the low bits_ bits: multiplications by odd numbers and
  // shifts folded back by exclusive or, each undoable.
  std::uint64_t scrambled(std::uint64_t x) const {
    const int shift = (bits_ + 1) / 2;
    x = (x * 0x9E3779B97F4A7C15ull) & mask_;
    x ^= x >> shift;
    x = (x * 0xC2B2AE3D27D4EB4Full) & mask_;
    x ^= x >> shift;
    return x;
  }

  const Shard& shard_of(std::uint64_t x) const { return shards_[static_cast<std::size_t>(x >> rest_bits_)]; }
  Shard& shard_of(std::uint64_t x) { return shards_[static_cast<std::size_t>(x >> rest_bits_)]; }
  Word key_of(std::uint64_t x) const { return static_cast<Word>((x & ((std::uint64_t{1} << rest_bits_) - 1)) + 1); }
  // The slot a key would take in a free table: its place in the order of
  // the keys, so that the keys spread evenly.
  std::size_t home(Word key, std::size_t capacity) const {
    return static_cast<std::size_t>((static_cast<unsigned __int128>(key - 1) * capacity) >> rest_bits_);
  }

  bool contains(std::uint64_t x) const {
    const Shard& s = shard_of(x);
    if (s.capacity == 0) return false;
    const Word key = key_of(x);
    for (std::size_t i = home(key, s.capacity);;) {
      const Word here = s.slots[i];
      if (here == key) return true;
      if (here == 0) return false;
      if (++i == s.capacity) i = 0;
    }
  }

  void insert(std::uint64_t x) {
    Shard& s = shard_of(x);
    if (5 * (s.size + 1) > 4 * s.capacity) grow(s);
    place(s, key_of(x));
  }

  void place(Shard& s, Word key) {
    for (std::size_t i = home(key, s.capacity);;) {
      Word& here = s.slots[i];
      if (here == key) return;
      if (here == 0) {
        here = key;
        ++s.size;
        return;
      }
      if (++i == s.capacity) i = 0;
    }
  }

  void grow(Shard& s) {
    Shard grown;
    grown.capacity = std::max<std::size_t>(16, s.capacity + s.capacity / 2);
    grown.slots.reset(new Word[grown.capacity]());
    for (std::size_t i = 0; i < s.capacity; ++i)
      if (s.slots[i] != 0) place(grown, s.slots[i]);
    s = std::move(grown);
  }

  six_number::GroupRanks<std::uint64_t, 4> ranks_;
  int bits_ = 0, shard_bits_ = 0, rest_bits_ = 0;
  std::uint64_t mask_ = 0;
  std::vector<Shard> shards_;
};

}  // namespace tamber
