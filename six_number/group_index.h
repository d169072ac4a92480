#pragma once
// The groups of `size` numbers that a block of eliminations forbids, in the
// representation the game and the block call for, chosen once when the
// index is made: none for a block without rows, a bit set over all groups
// (GroupBits) where the game is small enough for one, else a hash set of
// the groups the rows hold (GroupSet), at most a quarter full.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>
#include <variant>

#include "six_number/combination.h"
#include "six_number/group_bits.h"
#include "six_number/group_set.h"

namespace six_number {

// An index that holds no group.
struct NoGroups {
  bool empty() const { return true; }
};

template <int size>
class GroupIndex {
 public:
  // Keys of up to four numbers of 15 bits fit in 64 bits, five in 128.
  using Key = std::conditional_t<size <= 4, std::uint64_t, unsigned __int128>;
  // A bit set over all groups where that takes at most 2 MiB.
  using Bits = GroupBits<size, std::uint64_t{1} << 24>;

  GroupIndex() = default;
  // For at most `most_groups` groups of a game of `game_size` numbers.
  GroupIndex(int game_size, std::size_t most_groups) {
    if (most_groups == 0) return;
    if (Bits::fits(game_size)) {
      groups_.template emplace<Bits>(game_size);
    } else {
      groups_.template emplace<GroupSet<Key>>().reserve(2 * most_groups);
    }
  }

  // Every group of `size` of the ascending numbers (at most six, from 1 to
  // the game size); nothing in an index made for no group.
  void insert_groups(std::span<const std::int16_t> ascending) {
    if (auto* bits = std::get_if<Bits>(&groups_)) bits->insert_groups(ascending);
    if (auto* set = std::get_if<GroupSet<Key>>(&groups_))
      set->template insert_groups<static_cast<std::size_t>(size)>(ascending);
  }

  bool empty() const {
    return std::visit([](const auto& groups) { return groups.empty(); }, groups_);
  }

  // True when one of the groups (positions of six, see groups_of_six.h) of
  // the six ascending numbers is in the index.
  template <const auto& groups>
  bool contains_any(const Combination& ascending) const {
    if (const auto* bits = std::get_if<Bits>(&groups_)) return bits->template contains_any<groups>(ascending);
    if (const auto* set = std::get_if<GroupSet<Key>>(&groups_)) return set->contains_any(ascending, groups);
    return false;
  }

 private:
  std::variant<NoGroups, Bits, GroupSet<Key>> groups_;
};

}  // namespace six_number
