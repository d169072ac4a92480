#pragma once
// A set of non-zero integer keys with open addressing: built once, then
// only looked up. Zero marks an empty slot.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace marlek {

template <class Key>
class FlatSet {
 public:
  FlatSet() = default;

  // Room for `count` keys with the table at most half full.
  void reserve(std::size_t count) {
    const std::size_t capacity = std::bit_ceil(count * 2 + 8);
    slots_.assign(capacity, Key{0});
    mask_ = capacity - 1;
    size_ = 0;
  }

  void insert(Key key) {
    std::size_t i = slot_of(key);
    while (slots_[i] != Key{0}) {
      if (slots_[i] == key) return;
      i = (i + 1) & mask_;
    }
    slots_[i] = key;
    ++size_;
  }

  bool contains(Key key) const {
    if (size_ == 0) return false;
    for (std::size_t i = slot_of(key);; i = (i + 1) & mask_) {
      if (slots_[i] == key) return true;
      if (slots_[i] == Key{0}) return false;
    }
  }

  bool empty() const { return size_ == 0; }
  std::size_t size() const { return size_; }

 private:
  std::size_t slot_of(Key key) const {
    std::uint64_t folded = static_cast<std::uint64_t>(key);
    if constexpr (sizeof(Key) > sizeof(std::uint64_t)) folded ^= static_cast<std::uint64_t>(key >> 64) * 0x9E3779B97F4A7C15ull;
    folded *= 0xD6E8FEB86659FD93ull;
    return static_cast<std::size_t>(folded ^ (folded >> 32)) & mask_;
  }

  std::vector<Key> slots_;
  std::size_t mask_ = 0;
  std::size_t size_ = 0;
};

}  // namespace marlek
