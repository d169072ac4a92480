#pragma once
// A set of groups of numbers, each group packed into one key: its numbers
// in ascending order, 15 bits each (every number is from 1 to 32767, so no
// key is 0, which marks an empty slot). Open addressing with linear probing,
// at most half full, grown by doubling.

#include <bit>
#include <cstdint>
#include <span>
#include <vector>

namespace tamber {

template <class Key>
class GroupSet {
 public:
  GroupSet() : slots_(16, Key{0}), mask_(15) {}

  static Key key_of(std::span<const std::int16_t> ascending) {
    Key key = 0;
    for (const std::int16_t n : ascending) key = (key << 15) | static_cast<Key>(static_cast<std::uint16_t>(n));
    return key;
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

  // True when the key was new.
  bool insert(Key key) {
    if (2 * (size_ + 1) > slots_.size()) grow();
    return place(key);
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

}  // namespace tamber
