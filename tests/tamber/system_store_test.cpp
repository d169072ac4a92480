#include "tamber/system_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "tamber/engine.h"
#include "reference/sets_of_six.h"

namespace {

using six_number::Combination;
using six_number::testing::common;

Combination sorted(Combination c) {
  std::sort(c.begin(), c.end());
  return c;
}

// Every kind of index: the words of completing numbers of a 49-number game,
// the bit set of a 100-number game and the hash set of a 1000-number game.
TEST(TamberSystemStore, FourOrMoreInCommonInAnyOrderIsRejected) {
  ASSERT_GE(tamber::SystemStore::largest_bit_set_game(), 49);
  ASSERT_LT(tamber::SystemStore::largest_bit_set_game(), 1000);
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
  for (int game_size : {49, 100, 1000}) {
    tamber::SystemStore store(game_size);
    EXPECT_EQ(store.uses_bit_set(), game_size != 1000);
    EXPECT_FALSE(store.shares_four(sorted(accepted)));  // an empty store: the first is always accepted
    store.accept(accepted, sorted(accepted));
    EXPECT_EQ(store.accepted_store().front(), accepted);  // kept in draw order
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + ", game of " + std::to_string(game_size));
      EXPECT_EQ(store.shares_four(sorted(c.candidate)), c.rejected);
    }
  }
}

// Against a plain count of the numbers in common, for many random systems,
// in the largest bit-set game and the first hash-set game.
TEST(TamberSystemStore, AgreesWithCountingTheNumbersInCommon) {
  std::mt19937 rng(11);
  const int largest = tamber::SystemStore::largest_bit_set_game();
  for (int game_size : {7, 10, 49, 63, 64, largest, largest + 1}) {
    tamber::SystemStore store(game_size);
    std::vector<Combination> lines;
    const auto random_line = [&] {
      std::vector<std::int16_t> all;
      for (int n = 1; n <= game_size; ++n) all.push_back(static_cast<std::int16_t>(n));
      Combination c;
      // A small pool makes many lines meet.
      const int pool = std::min(game_size, 14);
      std::shuffle(all.begin(), all.begin() + pool, rng);
      std::copy(all.begin(), all.begin() + 6, c.begin());
      return c;
    };
    for (int i = 0; i < 4000; ++i) {
      const Combination c = random_line();
      bool meets = false;
      for (const Combination& line : lines) meets |= common(c, line) >= 4;
      ASSERT_EQ(store.shares_four(sorted(c)), meets) << game_size << " at " << i;
      if (!meets) {
        store.accept(c, sorted(c));
        lines.push_back(c);
      }
    }
    EXPECT_GT(lines.size(), game_size >= 10 ? 1u : 0u);
  }
}

}  // namespace
