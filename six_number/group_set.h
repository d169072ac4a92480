#pragma once
// A set of groups of numbers, each group packed into one key: its numbers
// in ascending order, 15 bits each, the first in the highest bits (every
// number is from 1 to 32767, so no key is 0, which marks an empty slot).
// Open addressing with linear probing, at most half full, grown by
// doubling. A 64-bit key holds up to four numbers, a 128-bit one five.

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "six_number/combination.h"
#include "six_number/groups_of_six.h"

namespace six_number {

template <class Key>
class GroupSet {
 public:
  GroupSet() : slots_(16, Key{0}), mask_(15) {}

  // The key of a group given in ascending order.
  static Key key_of(std::span<const std::int16_t> ascending) {
    Key key = 0;
    for (const std::int16_t n : ascending) key = (key << 15) | static_cast<Key>(static_cast<std::uint16_t>(n));
    return key;
  }

  // The key of the numbers at `positions` (ascending) of six ascending
  // numbers.
  template <std::size_t size>
  static Key key_of(const Combination& ascending, const std::array<int, size>& positions) {
    Key key = 0;
    for (const int p : positions)
      key = (key << 15) | static_cast<Key>(static_cast<std::uint16_t>(ascending[static_cast<std::size_t>(p)]));
    return key;
  }

  // Room for `count` keys without growing; the set is emptied.
  void reserve(std::size_t count) {
    const std::size_t capacity = std::bit_ceil(std::max<std::size_t>(16, 2 * count));
    slots_.assign(capacity, Key{0});
    mask_ = capacity - 1;
    size_ = 0;
  }

  bool empty() const { return size_ == 0; }
  std::size_t size() const { return size_; }
  std::size_t memory_bytes() const { return slots_.capacity() * sizeof(Key); }

  bool contains(Key key) const {
    for (std::size_t i = slot_of(key);; i = (i + 1) & mask_) {
      const Key here = slots_[i];
      if (here == key) return true;
      if (here == 0) return false;
    }
  }

  // True when one of the groups (positions of six, see groups_of_six.h) of
  // the six ascending numbers is in the set.
  template <std::size_t size, std::size_t count>
  bool contains_any(const Combination& ascending, const std::array<std::array<int, size>, count>& groups) const {
    if (empty()) return false;
    for (const auto& group : groups)
      if (contains(key_of(ascending, group))) return true;
    return false;
  }

  // True when the key was new.
  bool insert(Key key) {
    if (2 * (size_ + 1) > slots_.size()) grow();
    return place(key);
  }

  // Inserts every group of `size` (at most six) of the ascending numbers.
  template <std::size_t size>
  void insert_groups(std::span<const std::int16_t> ascending) {
    for_each_group<size>(ascending, [this](const auto& group) { insert(key_of(group)); });
  }

 private:
  std::size_t slot_of(Key key) const {
    std::uint64_t folded;
    if constexpr (sizeof(Key) > 8) {
      folded = static_cast<std::uint64_t>(key) ^ (static_cast<std::uint64_t>(key >> 64) * 0xC2B2AE3D27D4EB4Full);
    } else {
      folded = static_cast<std::uint64_t>(key);
    }
    return static_cast<std::size_t>((folded * 0x9E3779B97F4A7C15ull) >> 32) & mask_;
  }

  bool place(Key key) {
    for (std::size_t i = slot_of(key);; i = (i + 1) & mask_) {
      if (slots_[i] == key) return false;
      if (slots_[i] == 0) {
        slots_[i] = key;
        ++size_;
        return true;
      }
    }
  }

  void grow() {
    std::vector<Key> old(slots_.size() * 2, Key{0});
    old.swap(slots_);
    mask_ = slots_.size() - 1;
    size_ = 0;
    for (const Key key : old)
      if (key != 0) place(key);
  }

  std::vector<Key> slots_;
  std::size_t mask_;
  std::size_t size_ = 0;
};

}  // namespace six_number
