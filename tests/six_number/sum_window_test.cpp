#include "six_number/sum_window.h"

#include <gtest/gtest.h>

namespace {

using six_number::SumWindow;

void expect_ends(const SumWindow& w, std::int32_t low, std::int32_t high) {
  EXPECT_EQ(w.low, low);
  EXPECT_EQ(w.high, high);
  EXPECT_FALSE(w.contains(low - 1));
  EXPECT_EQ(w.contains(low), low <= high);
  EXPECT_EQ(w.contains(high), low <= high);
  EXPECT_FALSE(w.contains(high + 1));
}

// TAMBER's window: a half at an end is rounded inwards.
TEST(SumWindow, RoundedInwardsTakesTheWholeSumsWithinTheProducts) {
  struct Case {
    int game_size;
    std::int32_t low, high;
  } cases[] = {{49, 74, 220}, {12, 18, 54}, {10, 15, 45}, {6, 9, 27}, {11, 17, 49}, {32767, 49151, 147451}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.game_size);
    expect_ends(SumWindow::rounded_inwards(c.game_size), c.low, c.high);
  }
  EXPECT_FALSE(SumWindow::rounded_inwards(-10).contains(-30));  // 1.5 n > 4.5 n: nothing fits
}

// MARLEK's window: each end rounded to the nearest, a half to even.
TEST(SumWindow, RoundedHalfEvenRoundsEachEndToTheEvenNeighbour) {
  struct Case {
    int game_size;
    std::int32_t low, high;
  } cases[] = {
      {49, 74, 220},
      {47, 70, 212},
      {39, 58, 176},
      {7, 10, 32},
      {6, 9, 27},
      {1, 2, 4},               // 1.5 up to 2, 4.5 down to 4
      {32767, 49150, 147452},  // beyond 16 bits
      {-5, -8, -22},           // an empty window
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.game_size);
    expect_ends(SumWindow::rounded_half_even(c.game_size), c.low, c.high);
  }
}

}  // namespace
