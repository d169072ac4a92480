/*
 * Checks that print_row_of gives six different numbers in ascending order, whatever order they
 * come in.
 */
#include "six_number/combination.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using six_number::Combination;

TEST(PrintRow, IsSortedInEveryOrder) {
  EXPECT_EQ(six_number::print_row_of({41, 3, 33, 7, 25, 12}), (Combination{3, 7, 12, 25, 33, 41}));
  EXPECT_EQ(six_number::print_row_of({32767, 1, 16384, 2, 32766, 3}), (Combination{1, 2, 3, 16384, 32766, 32767}));
  // Must start ascending: next_permutation stops at the last order, so a later start would visit
  // fewer than 6! = 720.
  Combination c{3, 7, 12, 25, 33, 41};
  int orders = 0;
  do {
    ASSERT_EQ(six_number::print_row_of(c), (Combination{3, 7, 12, 25, 33, 41}));
    ++orders;
  } while (std::next_permutation(c.begin(), c.end()));
  EXPECT_EQ(orders, 720);
}

}  // namespace
