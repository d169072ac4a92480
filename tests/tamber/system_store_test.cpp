#include "tamber/system_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>

#include "reference/sets_of_six.h"

namespace {

using six_number::Combination;
using six_number::reference::common;
using tamber::QuadBits;
using tamber::QuadHash;
using tamber::SystemStore;
using tamber::TripleWords;

Combination sorted(Combination c) {
  std::sort(c.begin(), c.end());
  return c;
}

// The index kind the store chooses, as a name for the messages.
std::string kind_of(const SystemStore& store) {
  static const char* const names[] = {"TripleWords", "QuadBits", "QuadHash<uint32_t>", "QuadHash<uint64_t>"};
  return names[store.index().index()];
}

// Every kind of index: the words of completing numbers of a 49-number game,
// the bit set of a 100-number game and the hash sets of larger games.
TEST(TamberSystemStore, FourOrMoreInCommonInAnyOrderIsRejected) {
  const Combination accepted{30, 2, 17, 44, 9, 25};
  struct Case {
    const char* what;
    Combination candidate;
    bool rejected;
  } cases[] = {
      {"three in common", {2, 9, 30, 1, 3, 5}, false},
      {"three in common, other positions", {40, 41, 25, 42, 17, 44}, false},
      {"four in common", {44, 1, 30, 3, 2, 17}, true},
      {"four in common, the last four", {9, 25, 44, 17, 1, 3}, true},
      {"five in common", {25, 9, 44, 17, 2, 48}, true},
      {"the same six in another order", {25, 9, 44, 17, 2, 30}, true},
      {"nothing in common", {1, 3, 5, 7, 11, 13}, false},
  };
  for (int game_size : {49, 100, 1000, 20000}) {
    SystemStore store(game_size);
    EXPECT_FALSE(store.shares_four(sorted(accepted)));  // an empty store: the first is always accepted
    store.accept(accepted, sorted(accepted));
    EXPECT_EQ(store.accepted_store().front(), accepted);  // kept in draw order
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + ", game of " + std::to_string(game_size) + ", " + kind_of(store));
      EXPECT_EQ(store.shares_four(sorted(c.candidate)), c.rejected);
    }
  }
}

// The kind of index each game gets, on both sides of every boundary.
TEST(TamberSystemStore, EachGameSizeGetsTheIndexOfItsRange) {
  struct Case {
    int game_size;
    std::size_t kind;  // the alternative of SystemStore::Index
  } cases[] = {
      {0, 0},    {6, 0},    {63, 0},    {64, 1}, {QuadBits::largest_game, 1}, {QuadBits::largest_game + 1, 2},
      {5000, 2}, {6000, 3}, {32767, 3},
  };
  for (const auto& c : cases) {
    SystemStore store(c.game_size);
    EXPECT_EQ(store.index().index(), c.kind) << "game of " << c.game_size << ": " << kind_of(store);
  }
  EXPECT_EQ(QuadBits::largest_game, 402);  // 128 MiB of bits at most
}

// Against a plain count of the numbers in common, for random systems of
// every index kind, near each boundary between them. The lines are drawn
// from a pool of 14 numbers, half the lowest and half the highest of the
// game, so that many of them meet and the largest ranks are used.
TEST(TamberSystemStore, AgreesWithCountingTheNumbersInCommon) {
  std::mt19937 rng(11);
  for (int game_size :
       {7, 10, 49, 63, 64, 100, QuadBits::largest_game, QuadBits::largest_game + 1, 5400, 5500, 32767}) {
    SystemStore store(game_size);
    std::vector<std::int16_t> pool;
    for (int k = 0; k < std::min(game_size, 14); ++k)
      pool.push_back(static_cast<std::int16_t>(k < 7 ? k + 1 : game_size - (k - 7)));
    std::sort(pool.begin(), pool.end());
    pool.erase(std::unique(pool.begin(), pool.end()), pool.end());
    std::vector<Combination> lines;
    for (int i = 0; i < 4000; ++i) {
      std::shuffle(pool.begin(), pool.end(), rng);
      Combination c;
      std::copy(pool.begin(), pool.begin() + 6, c.begin());
      bool meets = false;
      for (const Combination& line : lines) meets |= common(c, line) >= 4;
      ASSERT_EQ(store.shares_four(sorted(c)), meets) << game_size << " (" << kind_of(store) << ") at " << i;
      if (!meets) {
        store.accept(c, sorted(c));
        lines.push_back(c);
      }
    }
    EXPECT_GT(lines.size(), game_size >= 10 ? 1u : 0u);
  }
}

// The hash set as it fills: every group of four of many lines found, and
// no other, while its shards grow many times over.
TEST(TamberSystemStore, TheHashSetHoldsEveryGroupAsItGrows) {
  constexpr int game_size = 1000;
  QuadHash<std::uint32_t> set(game_size);
  std::set<std::array<std::int16_t, 4>> groups;
  const auto groups_of = [](const Combination& s) {
    std::vector<std::array<std::int16_t, 4>> out;
    for (const auto& q : six_number::quads_of_six)
      out.push_back({s[static_cast<std::size_t>(q[0])], s[static_cast<std::size_t>(q[1])],
                     s[static_cast<std::size_t>(q[2])], s[static_cast<std::size_t>(q[3])]});
    return out;
  };
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> number(1, game_size);
  const auto random_line = [&] {
    std::set<std::int16_t> numbers;
    while (numbers.size() < 6) numbers.insert(static_cast<std::int16_t>(number(rng)));
    Combination c;
    std::copy(numbers.begin(), numbers.end(), c.begin());
    return c;
  };
  std::vector<Combination> added;
  for (int i = 0; i < 30000; ++i) {
    added.push_back(random_line());
    set.add(added.back());
    for (const auto& g : groups_of(added.back())) groups.insert(g);
  }
  EXPECT_EQ(set.size(), groups.size());
  for (const Combination& line : added) ASSERT_TRUE(set.shares_four(line));
  for (int i = 0; i < 100000; ++i) {
    const Combination line = random_line();
    bool held = false;
    for (const auto& g : groups_of(line)) held |= groups.count(g) > 0;
    ASSERT_EQ(set.shares_four(line), held) << i;
  }
}

}  // namespace
