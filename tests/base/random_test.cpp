#include "base/random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "testkit/single_precision_draw.h"

namespace base {
namespace {

TEST(RandomTest, FirstNumbersFromTheInitialState) {
  RandomSource random;
  EXPECT_EQ(random.state(), 327680u);
  EXPECT_EQ(random.next(), 11837123 / 16777216.0);  // 0.7055475...
  EXPECT_EQ(random.next(), 8949370 / 16777216.0);   // 0.533424...
  EXPECT_NEAR(random.next(), 0.5795186, 1e-7);
  EXPECT_NEAR(random.next(), 0.2895625, 1e-7);
}

TEST(RandomTest, StepIsTheCongruenceModulo2To24) {
  // (327680 * 16598013 + 12820163) mod 2^24 = 11837123; the product is far
  // beyond 2^24, so a step that lost high bits the wrong way would show here.
  RandomSource random;
  const double r = random.next();
  EXPECT_EQ(random.state(), 11837123u);
  EXPECT_EQ(r, 11837123.0 / 16777216.0);
  random.next();
  EXPECT_EQ(random.state(), 8949370u);
}

TEST(RandomTest, NumbersStayInZeroToOne) {
  // The largest and smallest states give the ends of the range.
  RandomSource random;
  for (std::uint32_t s : {0u, 1u, 0xFFFFFFu, 0x800000u, 12345u}) {
    random.set_state(s);
    for (int i = 0; i < 1000; ++i) {
      const double r = random.next();
      ASSERT_GE(r, 0.0);
      ASSERT_LT(r, 1.0);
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

// A source set to a state goes on from there as the source does: as one
// that reached the state by drawing, and for a value beyond 24 bits as from
// its low 24 bits, the state it then reports (one of the 2^24 that the
// repeat proofs keep track of).
TEST(RandomTest, ASetStateIsWhereTheSequenceGoesOn) {
  RandomSource walked;
  for (int i = 0; i < 1000; ++i) walked.next();
  RandomSource set;
  set.set_state(walked.state());
  for (int i = 0; i < 20; ++i) ASSERT_EQ(set.next_number(49), walked.next_number(49)) << i;

  RandomSource wide, low;
  wide.set_state(0x12345678u);
  low.set_state(0x345678u);
  EXPECT_EQ(wide.state(), low.state());
  for (int i = 0; i < 20; ++i) {
    ASSERT_EQ(wide.next(), low.next()) << i;
    ASSERT_LT(wide.state(), 1u << 24);
  }
}

// ---------------------------------------------------------------- draws

// One draw is the whole part of r x game_size, plus 1, with r = s / 2^24,
// taken of the exact product. The first cases are states whose product lies
// just below a whole number (4451098 x 49 / 2^24 = 12.99999964) or, for a
// negative game, just below a negative one, where a product rounded to
// single precision would reach it.
TEST(RandomDraw, TheWholePartOfTheExactProductPlusOne) {
  // clang-format off
  struct Case {
    std::uint32_t state;
    int game_size, number;
  } cases[] = {
      {4451098, 49, 13},      {8761435, 90, 47},    {2912711, 144, 25}, {855638, 1000, 51},
      {32769, 32767, 64},     {2054353, -49, -6},   {620757, -1000, -37},
      {0, 49, 1},             {0x800000, 49, 25},   {0xFFFFFF, 49, 49}, {0xFFFFFF, 32767, 32767},
      {0xFFFFFF, 1, 1},       {0, 0, 1},            {0x400000, -10, -2},  // -2.5 rounds down to -3
      {0xFFFFFF, -49, -48},   {0xFFFFFF, -32768, -32767},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(lotto_number(c.state, c.game_size), c.number) << c.state << " in a game of " << c.game_size;
  }
}

// A whole period of the source visits every state once; every draw must
// satisfy number - 1 <= s x game_size / 2^24 < number, checked in integers.
// The sweep also counts the states where a product rounded to single
// precision has another whole part, to show that it meets them.
TEST(RandomDraw, EveryStateOfTheSourceDrawsTheExactNumber) {
  struct Case {
    int game_size;
    std::uint32_t single_precision_differs;
  } cases[] = {{49, 17}, {90, 22}, {144, 50}, {1000, 337}, {32767, 10927}, {-49, 20}};
  constexpr std::int64_t scale = std::int64_t{1} << 24;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.game_size);
    RandomSource random;
    std::uint32_t wrong = 0, differs = 0;
    for (std::uint32_t i = 0; i < (1u << 24); ++i) {
      const int number = random.next_number(c.game_size);
      const std::int64_t scaled = std::int64_t{random.state()} * c.game_size;  // r x game_size x 2^24
      wrong += !((number - 1) * scale <= scaled && scaled < number * scale);
      differs += testkit::single_precision_draw_differs(random.state(), c.game_size);
    }
    EXPECT_EQ(wrong, 0u);
    EXPECT_EQ(differs, c.single_precision_differs);
    EXPECT_EQ(random.state(), RandomSource::initial_state);  // a whole period
  }
}

}  // namespace
}  // namespace base
