#include "six_number/group_set.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

#include "six_number/groups_of_six.h"

namespace {

using six_number::Combination;
using six_number::GroupSet;

// A group given alone and the same numbers at positions of six have one
// key; any two other groups of numbers up to 32767, of one size or of
// several, have different keys, and none has 0, the mark of an empty slot.
TEST(GroupSet, EveryGroupHasAKeyOfItsOwn) {
  const Combination row{1, 2, 16383, 16384, 32766, 32767};
  const std::int16_t five[] = {1, 2, 16384, 32766, 32767};
  EXPECT_EQ(GroupSet<unsigned __int128>::key_of(row, std::array<int, 5>{0, 1, 3, 4, 5}),
            GroupSet<unsigned __int128>::key_of(five));
  const std::int16_t pair[] = {2, 32767};
  EXPECT_EQ(GroupSet<std::uint64_t>::key_of(row, std::array<int, 2>{1, 5}), GroupSet<std::uint64_t>::key_of(pair));
  std::set<std::uint64_t> keys;           // groups of two to four in 64 bits
  std::set<unsigned __int128> wide_keys;  // of two to five in 128 bits
  const auto add = [&](const auto& groups) {
    for (const auto& g : groups) {
      const auto wide = GroupSet<unsigned __int128>::key_of(row, g);
      EXPECT_NE(wide, 0u);
      EXPECT_TRUE(wide_keys.insert(wide).second);
      if (g.size() > 4) continue;
      const auto key = GroupSet<std::uint64_t>::key_of(row, g);
      EXPECT_NE(key, 0u);
      EXPECT_TRUE(keys.insert(key).second);
    }
  };
  add(six_number::pairs_of_six);
  add(six_number::triples_of_six);
  add(six_number::quads_of_six);
  add(six_number::fives_of_six);
  EXPECT_EQ(keys.size(), 15u + 20u + 15u);
  EXPECT_EQ(wide_keys.size(), 15u + 20u + 15u + 6u);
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
