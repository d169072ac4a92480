#include "console/random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace console {
namespace {

TEST(RandomTest, FirstNumbersFromTheInitialState) {
  RandomSource random;
  EXPECT_EQ(random.state(), 327680u);
  EXPECT_FLOAT_EQ(random.next(), 0.7055475f);
  EXPECT_FLOAT_EQ(random.next(), 0.533424f);
  EXPECT_FLOAT_EQ(random.next(), 0.5795186f);
  EXPECT_FLOAT_EQ(random.next(), 0.2895625f);
}

TEST(RandomTest, StepIsTheCongruenceModulo2To24) {
  // (327680 * 16598013 + 12820163) mod 2^24 = 11837123; the product is far
  // beyond 2^24, so a step that lost high bits the wrong way would show here.
  RandomSource random;
  const float r = random.next();
  EXPECT_EQ(random.state(), 11837123u);
  EXPECT_EQ(r, 11837123.0f / 16777216.0f);
  random.next();
  EXPECT_EQ(random.state(), 8949370u);
}

TEST(RandomTest, NumbersStayInZeroToOne) {
  // The largest and smallest states give the ends of the range.
  RandomSource random;
  for (std::uint32_t s : {0u, 1u, 0xFFFFFFu, 0x800000u, 12345u}) {
    random.set_state(s);
    for (int i = 0; i < 1000; ++i) {
      const float r = random.next();
      ASSERT_GE(r, 0.0f);
      ASSERT_LT(r, 1.0f);
    }
  }
}

TEST(RandomTest, ReseedTakesTheTopWordsOfTheDouble) {
  // 86399.99 is 0x40F517FFD70A3D71: the top words 0x40F5 and 0x17FF give
  // x = 0x570A. After one step the state is 0xB49EC3, whose low byte 0xC3
  // stays: s = 0xC3 + 256 * 0x570A = 0x570AC3.
  RandomSource random;
  random.next();
  ASSERT_EQ(random.state(), 0xB49EC3u);
  random.reseed(86399.99);
  EXPECT_EQ(random.state(), 0x570AC3u);
}

TEST(RandomTest, ReseedFromTheInitialStateKeepsItsZeroLowByte) {
  // 327680 is 0x050000; 43200.5 is 0x40E5181000000000, x = 0x40E5 ^ 0x1810.
  RandomSource random;
  random.reseed(43200.5);
  EXPECT_EQ(random.state(), 0x58F500u);
}

TEST(RandomTest, SameSeedDifferentLowBytesGiveDifferentNumbers) {
  // Two combinations begun within one clock tick re-seed with the same
  // value; the low byte left by the draws in between keeps them apart.
  RandomSource a, b;
  b.next();
  a.reseed(1000.25);
  b.reseed(1000.25);
  EXPECT_NE(a.state(), b.state());
  EXPECT_EQ(a.state() >> 8, b.state() >> 8);
  EXPECT_NE(a.next(), b.next());
}

TEST(RandomTest, SetStateKeeps24Bits) {
  RandomSource random;
  random.set_state(0x12345678u);
  EXPECT_EQ(random.state(), 0x345678u);
}

}  // namespace
}  // namespace console
