#include "six_number/state_repeats.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using six_number::CycleWatch;

// A walk 0, 1, ..., tail - 1 into a cycle of `length` states. The watch
// finds the return, never before a state has come back, and within a few
// times the tail and the cycle.
TEST(CycleWatch, FindsTheReturnOfAWalkIntoItsCycle) {
  for (const int tail : {0, 1, 2, 7, 100, 1000}) {
    for (const int length : {1, 2, 3, 64, 65, 5000}) {
      SCOPED_TRACE("tail " + std::to_string(tail) + ", cycle " + std::to_string(length));
      const auto state = [&](int i) { return i < tail ? i : tail + (i - tail) % length; };
      CycleWatch<int> watch;
      int i = 0;
      while (!watch.returns(state(i))) ++i;
      EXPECT_GE(i, tail + length);  // the first state that comes back
      EXPECT_LT(i, 4 * (tail + length) + 4);
    }
  }
}

TEST(CycleWatch, ARestartForgetsWhatWasSeen) {
  CycleWatch<int> watch;
  EXPECT_FALSE(watch.returns(1));
  watch.restart();
  EXPECT_FALSE(watch.returns(5));
  EXPECT_FALSE(watch.returns(1));  // seen before the restart only
  EXPECT_TRUE(watch.returns(5));
}

TEST(StateSet, TellsTheFirstReturnOfEveryState) {
  six_number::StateSet seen;
  for (const std::uint32_t s : {0u, 1u, 63u, 64u, 0xFFFFFFu}) EXPECT_TRUE(seen.insert(s)) << s;
  for (const std::uint32_t s : {0u, 1u, 63u, 64u, 0xFFFFFFu}) EXPECT_FALSE(seen.insert(s)) << s;
  EXPECT_TRUE(seen.insert(2));
  EXPECT_EQ(seen.memory_bytes(), std::size_t{1} << 21);
  EXPECT_EQ(six_number::StateSet(false).memory_bytes(), 0u);
}

}  // namespace
