#include "tamber/generator.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

namespace {

using six_number::Combination;

// A source that hands out the numbers of a script; the state counts the
// draws, so D1 never sees a state twice.
struct ScriptedSource {
  int game_size;
  std::deque<int> numbers;
  std::uint32_t draws = 0;
  int next_number(int size) {
    EXPECT_EQ(size, game_size);
    if (numbers.empty()) throw std::string("script exhausted");
    const int n = numbers.front();
    numbers.pop_front();
    ++draws;
    return n;
  }
  std::uint32_t state() const { return draws; }
};

Combination generate(int game_size, std::deque<int> numbers, std::size_t* left = nullptr) {
  ScriptedSource source{game_size, std::move(numbers)};
  tamber::BasicCandidateGenerator<ScriptedSource> generator(source, game_size);
  Combination c{};
  int polls = 0;
  EXPECT_TRUE(generator.next(c, [&] { ++polls; }));
  EXPECT_EQ(polls, static_cast<int>(source.draws));  // a poll before every draw
  if (left) *left = source.numbers.size();
  return c;
}

TEST(TamberGenerator, StepsBackRedrawsAndTheSum) {
  // clang-format off
  struct Case {
    const char* what;
    int game_size;
    std::deque<int> draws;
    Combination expected;
  } cases[] = {
      {"every rule passes: consecutive values apart are allowed", 49, {12, 30, 11, 40, 5, 41}, {12, 30, 11, 40, 5, 41}},
      {"31 after 30: the second number is drawn again, the third afresh",
       49, {12, 30, 31, 20, 40, 8, 3, 45}, {12, 20, 40, 8, 3, 45}},
      {"a second number next to the first goes back to D1", 49, {12, 13, 7, 20, 40, 8, 3, 45}, {7, 20, 40, 8, 3, 45}},
      {"an equal number is drawn again in the same step", 49, {12, 12, 20, 12, 20, 40, 8, 3, 45}, {12, 20, 40, 8, 3, 45}},
      {"21 next to 20 in D3 goes back to D2", 49, {12, 20, 20, 21, 9, 40, 8, 3, 45}, {12, 9, 40, 8, 3, 45}},
      {"a back-step from D6 redraws the fifth", 49, {12, 20, 40, 8, 3, 4, 30, 45}, {12, 20, 40, 8, 30, 45}},
      {"sum 57 of 12 numbers is drawn anew from D1", 12, {12, 10, 8, 11, 9, 7, 12, 10, 8, 6, 9, 7}, {12, 10, 8, 6, 9, 7}},
      {"sum 73 of 49 is drawn anew, 74 passes", 49, {1, 3, 5, 7, 9, 48, 1, 3, 5, 7, 9, 49}, {1, 3, 5, 7, 9, 49}},
      {"sum 221 of 49 is drawn anew, 220 passes", 49, {49, 47, 45, 43, 27, 10, 49, 47, 45, 43, 27, 9}, {49, 47, 45, 43, 27, 9}},
      {"six numbers of a game of 6", 6, {2, 4, 6, 1, 3, 5}, {2, 4, 6, 1, 3, 5}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::size_t left = 99;
    EXPECT_EQ(generate(c.game_size, c.draws, &left), c.expected);
    EXPECT_EQ(left, 0u);
  }
}

// With most clock values a game of 6 ends up in back-steps between the
// later steps for ever (see ALoopThatNeverReturnsToD1IsFound); midnight
// gives candidates before it does.
TEST(TamberGenerator, GameOfSixGivesOnlyOrdersOfOneToSix) {
  base::RandomSource random;
  random.reseed(0.0);
  tamber::CandidateGenerator generator(random, 6);
  Combination c;
  int candidates = 0;
  while (candidates < 200 && generator.next(c, [] {})) {
    ++candidates;
    Combination sorted = c;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (Combination{1, 2, 3, 4, 5, 6}));
    for (std::size_t k = 1; k < 6; ++k) EXPECT_NE(std::abs(c[k] - c[k - 1]), 1);
  }
  EXPECT_GT(candidates, 0);
}

TEST(TamberGenerator, FewerThanSixNumbersNeverComplete) {
  for (int game_size : {-3, 0, 1, 5}) {
    base::RandomSource random;
    tamber::CandidateGenerator generator(random, game_size);
    Combination c;
    int polls = 0;
    EXPECT_FALSE(generator.next(c, [&] { ++polls; })) << game_size;
    EXPECT_TRUE(generator.exhausted());
    EXPECT_EQ(random.state(), base::RandomSource::initial_state);  // known from the answer: nothing drawn
  }
}

// A source stuck between later steps: D3 and D4 forever, never back to D1.
struct LoopingSource {
  std::uint32_t step = 0;
  int next_number(int) {
    static constexpr int numbers[] = {10, 20, 30, 31};  // 31 sends D4 back to D3
    const int n = step < 4 ? numbers[step] : (step % 2 == 0 ? 30 : 31);
    ++step;
    return n;
  }
  // The state repeats with a period of two once the loop has begun.
  std::uint32_t state() const { return step < 4 ? step : 4 + step % 2; }
};

// A scripted loop of two states. The real source in a game of 6 at
// 12:34:56.78 falls into such a loop too (see the engine's
// SetsLeftThatAreNeverDrawnEndOnTheRepeat).
TEST(TamberGenerator, ALoopThatNeverReturnsToD1IsFound) {
  LoopingSource source;
  tamber::BasicCandidateGenerator<LoopingSource> generator(source, 49);
  Combination c;
  EXPECT_FALSE(generator.next(c, [] {}));
  EXPECT_TRUE(generator.exhausted());
  EXPECT_LT(generator.draws(), tamber::RepeatProof::cycle_search_after + 100);
}

}  // namespace
