#include "six_number/group_set.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

#include "six_number/groups_of_six.h"

namespace {

using six_number::Combination;
using six_number::GroupSet;

// Keys of groups with the numbers ascending, the first in the highest bits.
TEST(GroupSet, KeysOfGroupsAndOfTheirPositionsInSixNumbers) {
  const std::int16_t pair[] = {3, 40};
  EXPECT_EQ(GroupSet<std::uint64_t>::key_of(pair), (std::uint64_t{3} << 15) | 40);
  const Combination row{1, 5, 9, 300, 20000, 32767};
  const std::int16_t five[] = {1, 5, 300, 20000, 32767};
  EXPECT_EQ(GroupSet<unsigned __int128>::key_of(row, std::array<int, 5>{0, 1, 3, 4, 5}),
            GroupSet<unsigned __int128>::key_of(five));
  // Every group of every size has a key of its own.
  std::set<unsigned __int128> keys;
  const auto add = [&](const auto& groups) {
    for (const auto& g : groups) EXPECT_TRUE(keys.insert(GroupSet<unsigned __int128>::key_of(row, g)).second);
  };
  add(six_number::pairs_of_six);
  add(six_number::triples_of_six);
  add(six_number::quads_of_six);
  add(six_number::fives_of_six);
  EXPECT_EQ(keys.size(), 15u + 20u + 15u + 6u);
}

// Growing from empty and filled after a reserve: every key in, no other.
TEST(GroupSet, HoldsWhatWasInsertedAndNothingElse) {
  for (const std::size_t reserved : {0u, 5000u}) {
    SCOPED_TRACE(reserved);
    std::mt19937_64 rng(3);
    GroupSet<std::uint64_t> set;
    if (reserved) set.reserve(reserved);
    std::set<std::uint64_t> in;
    for (int i = 0; i < 5000; ++i) {
      const std::uint64_t key = 1 + rng() % (std::uint64_t{1} << 60);
      EXPECT_EQ(set.insert(key), in.insert(key).second);
    }
    EXPECT_EQ(set.size(), in.size());
    for (const std::uint64_t key : in) ASSERT_TRUE(set.contains(key));
    for (int i = 0; i < 5000; ++i) {
      const std::uint64_t key = 1 + rng() % (std::uint64_t{1} << 60);
      ASSERT_EQ(set.contains(key), in.count(key) == 1);
    }
  }
}

TEST(GroupSet, ContainsAnyGroupOfSixAscendingNumbers) {
  GroupSet<std::uint64_t> triples;
  const Combination row{2, 4, 8, 16, 32, 64};
  EXPECT_FALSE(triples.contains_any(row, six_number::triples_of_six));
  const std::int16_t last_three[] = {16, 32, 64};
  triples.insert(GroupSet<std::uint64_t>::key_of(last_three));
  EXPECT_TRUE(triples.contains_any(row, six_number::triples_of_six));
  EXPECT_FALSE(triples.contains_any({2, 4, 8, 16, 32, 63}, six_number::triples_of_six));
}

}  // namespace
