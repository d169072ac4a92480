/*
 * Tests which candidates are ruled out by earlier drawings, asking tamber::Eliminations and the
 * reference run the same question. The first test places chosen drawings in a neutral background
 * and compares both answers with the result written in each case, often for a drawing just inside
 * and just outside a block. The second makes random drawings, blocks and candidates and takes the
 * reference's answer as the expected one. In both, the eliminations are built from the answers and
 * the table first, then get the numbers in ascending order, while the reference gets them in draw
 * order.
 */
#include "tamber/eliminations.h"

#include <gtest/gtest.h>

#include "reference/tamber.h"
#include "testkit/tamber_drawings.h"

namespace {

using six_number::Combination;
using tamber::RunParameters;
using Drawing = testkit::Drawing<6>;

// 300 drawings of 49 numbers that hold none of 1 to 12 unless a case puts
// some there.
std::vector<Drawing> background() {
  std::vector<Drawing> drawings;
  for (int i = 0; i < 300; ++i) {
    // The start cycles through 13, 19, 25, 31, 37 and 43, so the rows run from 13..18 up to 43..48
    // and 49 never occurs.
    const auto b = static_cast<std::int16_t>(13 + (i % 6) * 6);
    drawings.push_back({b, static_cast<std::int16_t>(b + 1), static_cast<std::int16_t>(b + 2),
                        static_cast<std::int16_t>(b + 3), static_cast<std::int16_t>(b + 4),
                        static_cast<std::int16_t>(b + 5)});
  }
  return drawings;
}

struct Case {
  const char* what;
  RunParameters answers;
  // Drawing numbers count from 1 and must stay within the 300 of the background, since each one
  // replaces an existing row.
  std::vector<std::pair<int, Drawing>> put;  // drawing number, its numbers
  Combination candidate;                     // draw order
  bool rejected;
};

// The game size of 49 is only a start value: the test loop overwrites it for each size. The casts
// are needed because braces refuse to narrow an int.
RunParameters answers(int drawings, int numbers, int pairs, int triples, int quads) {
  return {49,
          static_cast<std::int16_t>(drawings),
          static_cast<std::int16_t>(numbers),
          static_cast<std::int16_t>(pairs),
          static_cast<std::int16_t>(triples),
          static_cast<std::int16_t>(quads)};
}

TEST(TamberEliminations, BlocksAndTheirBoundaries) {
  // Odd numbers up to 11 only: the background starts at 13, so a match can come only from a
  // drawing that the case puts in.
  const Combination c{7, 1, 11, 3, 9, 5};
  // clang-format off
  const Case cases[] = {
      {"every answer 0: nothing", answers(0, 0, 0, 0, 0), {}, c, false},
      {"number block 2: a number of drawing 2", answers(300, 2, 0, 0, 0), {{2, {40, 41, 9, 43, 44, 45}}}, c, true},
      {"number block 2: drawing 3 is outside", answers(300, 2, 0, 0, 0), {{3, {40, 41, 9, 43, 44, 45}}}, c, false},
      {"pair block 10: one number in each of the ten passes", answers(300, 0, 10, 0, 0),
       {{1, {1, 40, 41, 42, 43, 44}}, {2, {3, 40, 41, 42, 43, 44}}, {3, {5, 40, 41, 42, 43, 44}},
        {4, {7, 40, 41, 42, 43, 44}}, {5, {9, 40, 41, 42, 43, 44}}, {6, {11, 40, 41, 42, 43, 44}},
        {7, {1, 40, 41, 42, 43, 44}}, {8, {3, 40, 41, 42, 43, 44}}, {9, {5, 40, 41, 42, 43, 44}},
        {10, {7, 40, 41, 42, 43, 44}}},
       c, false},
      {"pair block 10: two in the tenth", answers(300, 0, 10, 0, 0), {{10, {40, 11, 41, 42, 5, 43}}}, c, true},
      {"pair block 10: two in the eleventh", answers(300, 0, 10, 0, 0), {{11, {40, 11, 41, 42, 5, 43}}}, c, false},
      {"triple block 40 starts at drawing 1, not after the pair block", answers(300, 0, 10, 40, 0),
       {{3, {1, 9, 5, 40, 41, 42}}}, c, true},
      {"triple block 40: three in drawing 40", answers(300, 0, 10, 40, 0), {{40, {1, 9, 5, 40, 41, 42}}}, c, true},
      {"triple block 40: two in drawing 40", answers(300, 0, 10, 40, 0), {{40, {1, 9, 40, 41, 42, 43}}}, c, false},
      {"triple block 40: three in drawing 41", answers(300, 0, 10, 40, 0), {{41, {1, 9, 5, 40, 41, 42}}}, c, false},
      {"quad block 100: four in drawing 100", answers(300, 0, 0, 0, 100), {{100, {3, 11, 7, 5, 40, 41}}}, c, true},
      {"quad block 100: four in drawing 101", answers(300, 0, 0, 0, 100), {{101, {3, 11, 7, 5, 40, 41}}}, c, false},
      {"five block follows the quad block: five in drawing 101", answers(300, 0, 0, 0, 100),
       {{101, {3, 11, 7, 5, 9, 41}}}, c, true},
      {"five block: five in drawing 300, the last", answers(300, 0, 0, 0, 100), {{300, {9, 3, 1, 5, 7, 40}}}, c, true},
      {"five block: five in drawing 301, never loaded", answers(300, 0, 0, 0, 100), {}, c, false},
      {"five block: four in any positions pass", answers(300, 0, 0, 0, 100), {{200, {40, 5, 41, 9, 11, 1}}}, c, false},
      {"five block: six in common", answers(300, 0, 0, 0, 100), {{150, {11, 9, 7, 5, 3, 1}}}, c, true},
      {"quad block equal to the drawings: no five block", answers(300, 0, 0, 0, 300), {{300, {3, 11, 7, 5, 9, 41}}},
       c, true},
      {"quad block equal to the drawings: three in the last pass", answers(300, 0, 0, 0, 300),
       {{300, {3, 11, 7, 40, 42, 41}}}, c, false},
      {"a block above the drawings is limited to them", answers(50, 0, 0, 0, 9999),
       {{50, {3, 11, 7, 5, 40, 41}}, {51, {3, 11, 7, 5, 40, 41}}}, c, true},
      {"a negative block is empty", answers(300, -5, -5, -5, 0), {{1, {1, 3, 40, 41, 42, 43}}}, c, false},
      {"a negative quad block: every drawing is in the five block", answers(300, 0, 0, 0, -7),
       {{1, {1, 3, 5, 7, 9, 40}}}, c, true},
      {"a value held twice counts once", answers(300, 0, 10, 0, 0), {{1, {9, 9, 9, 40, 41, 42}}}, c, false},
      {"values outside the game never match", answers(300, 1, 0, 0, 0), {{1, {0, -1, 50, 32767, 99, 49}}}, c, false},
  };
  // clang-format on
  // One game in a 64-bit word, one with a matrix of pairs, one with hash
  // sets only.
  for (const int game_size : {49, 1000, 3000})
    for (const Case& k : cases) {
      SCOPED_TRACE(std::string(k.what) + ", game of " + std::to_string(game_size));
      std::vector<Drawing> drawings = background();
      // Done before the cut below, so a case may fill a drawing that is then dropped: with 50
      // drawings used, number 51 is written here and never reaches the table.
      for (const auto& [n, d] : k.put) drawings[static_cast<std::size_t>(n - 1)] = d;
      // A negative count would turn into a huge size in the cast, hence the floor of 0.
      drawings.resize(static_cast<std::size_t>(std::max<int>(0, k.answers.drawings_used)));
      const drawings::DrawingsTable table = testkit::drawings_table(drawings);
      RunParameters answers = k.answers;
      // The expected results hold for all three sizes, because the candidate's numbers lie within
      // the smallest game.
      answers.game_size = static_cast<std::int16_t>(game_size);
      const tamber::Eliminations eliminations(answers, table);
      Combination sorted = k.candidate;
      std::sort(sorted.begin(), sorted.end());
      EXPECT_EQ(eliminations.rejects(sorted), k.rejected);
      // Only the elimination rule is asked, so no candidate is drawn and the state of the random
      // source plays no part.
      const tamber::reference::ReferenceRun reference(answers, table, base::RandomSource{});
      EXPECT_EQ(reference.eliminated(k.candidate), k.rejected);
    }
}

// The indexes decide as the scans do, for random drawings, blocks and
// candidates, game sizes beyond 64 included.
TEST(TamberEliminations, DecideAsTheScansDo) {
  // The fixed seed repeats the same cases on every run with the same standard library.
  std::mt19937 rng(7);
  for (int game_size : {12, 20, 49, 63, 64, 70, 100, 300, 2048, 2049}) {
    for (int round = 0; round < 6; ++round) {
      const int drawings_used = std::uniform_int_distribution<int>(0, 120)(rng);
      // Each call draws a new size. The range reaches below 0 and above the 120 drawings possible,
      // so empty blocks and blocks longer than the table both come up.
      const auto block = [&] { return static_cast<std::int16_t>(std::uniform_int_distribution<int>(-2, 130)(rng)); };
      // The number block stays at 0 or 1: in a game of 12, one drawing of six different numbers
      // already bars half the game.
      const RunParameters p{static_cast<std::int16_t>(game_size),
                            static_cast<std::int16_t>(drawings_used),
                            static_cast<std::int16_t>(std::uniform_int_distribution<int>(0, 1)(rng)),
                            block(),
                            block(),
                            block()};
      const auto drawings = testkit::random_drawings(drawings_used, game_size, rng());
      const auto table = testkit::drawings_table(drawings);
      const tamber::Eliminations eliminations(p, table);
      const tamber::reference::ReferenceRun reference(p, table, base::RandomSource{});
      // Counted so that agreement on "not rejected" alone cannot pass the test.
      int rejected = 0;
      for (int i = 0; i < 3000; ++i) {
        // Half of the candidates take four or five numbers of a drawing.
        Combination c{};
        std::size_t k = 0;
        // Without drawings there is no row to pick, and the distribution below would get the
        // invalid range 0 to -1.
        if (drawings_used > 0 && i % 2 == 0) {
          const Drawing& d =
              drawings[static_cast<std::size_t>(std::uniform_int_distribution<int>(0, drawings_used - 1)(rng))];
          // Two to five shared numbers reach the limits of the pair, triple, quad and five blocks.
          const int take = std::uniform_int_distribution<int>(2, 5)(rng);
          for (; k < static_cast<std::size_t>(take); ++k) c[k] = d[k];
        }
        while (k < 6) {
          const auto n = static_cast<std::int16_t>(std::uniform_int_distribution<int>(1, game_size)(rng));
          // Only the k places already filled are searched. A number found there is dropped and
          // drawn again, which ends because even the smallest game has 12 numbers for six places.
          if (std::find(c.begin(), c.begin() + static_cast<long>(k), n) == c.begin() + static_cast<long>(k)) c[k++] = n;
        }
        // Moves the numbers taken from a drawing away from the front, so that the answer cannot
        // depend on their place.
        std::shuffle(c.begin(), c.end(), rng);
        Combination sorted = c;
        std::sort(sorted.begin(), sorted.end());
        const bool expected = reference.eliminated(c);
        rejected += expected;
        ASSERT_EQ(eliminations.rejects(sorted), expected) << game_size << " round " << round << " candidate " << i;
      }
      // About 1500 candidates per round share at least two numbers with a drawing picked at
      // random. Even with a pair block of 1 among 120 drawings, some 12 of them should pick the
      // drawing in the block.
      if (p.pair_block > 0 && drawings_used > 0) {
        EXPECT_GT(rejected, 0);
      }
    }
  }
}

}  // namespace
