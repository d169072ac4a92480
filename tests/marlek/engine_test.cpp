// MARLEK's engine: the sum window, the draw, the generator's rules, the
// blocks of eliminations, the proofs that nothing more can be printed, and
// the whole engine beside the plain version written from the rules.

#include "marlek/engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "marlek/eliminations.h"
#include "marlek/generator.h"
#include "marlek/parameters.h"
#include "reference/marlek.h"
#include "testkit/marlek_drawings.h"
#include "testkit/state_before.h"

namespace {

using marlek::CandidateGenerator;
using marlek::Parameters;
using testkit::drawings_table;
using Row = testkit::Drawing<6>;
using six_number::Combination;
using six_number::RowRange;

Parameters game(std::int16_t game_size, std::int16_t mandatory, std::int16_t drawings_used = 0) {
  Parameters p;
  p.game_size = game_size;
  p.mandatory_number = mandatory;
  p.drawings_used = drawings_used;
  p.sums = six_number::SumWindow::rounded_half_even(game_size);
  return p;
}

// ---------------------------------------------------------------- sum window and draw

TEST(MarlekDraw, StaysInsideTheGameForEveryGameSize) {
  // The state whose next fraction is the largest, (2^24 - 1) / 2^24.
  const std::uint32_t before = testkit::state_before(0xFFFFFFu);
  for (int n = 1; n <= 32767; ++n) {
    base::RandomSource random;
    random.set_state(before);
    ASSERT_EQ(random.next_number(n), n) << n;
    ASSERT_EQ(random.state(), 0xFFFFFFu);
  }
}

// ---------------------------------------------------------------- generator

// The first state whose first two draws give the two numbers.
std::uint32_t state_drawing(std::int16_t game_size, int first, int second) {
  for (std::uint32_t s = 0; s < CandidateGenerator::states; ++s) {
    base::RandomSource random;
    random.set_state(s);
    if (random.next_number(game_size) != first) continue;
    if (random.next_number(game_size) == second) return s;
  }
  ADD_FAILURE() << "no state draws " << first << ", " << second;
  return 0;
}

TEST(MarlekGenerator, RefusesOnlyARepeatOrTheNumberOneAbove) {
  struct Case {
    int first, second;
    bool refused;
  } cases[] = {{19, 20, true}, {20, 19, false}, {12, 13, true}, {12, 12, true}, {12, 11, false}, {12, 14, false}};
  const Parameters p = game(49, 7);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + " then " + std::to_string(c.second));
    base::RandomSource random;
    random.set_state(state_drawing(49, c.first, c.second));
    CandidateGenerator generator(p, random);
    Combination candidate{};
    int draws = 0;
    generator.attempt(candidate, [&] { ++draws; });
    EXPECT_EQ(candidate[0], c.first);
    if (c.refused) {
      EXPECT_NE(candidate[1], c.second);
      EXPECT_GT(draws, 6);  // the second position was drawn again
    } else {
      EXPECT_EQ(candidate[1], c.second);
    }
    // Later positions follow the same rule against their predecessor.
    for (int k = 1; k < 6; ++k) {
      EXPECT_NE(candidate[k], candidate[k - 1] + 1);
      for (int i = 0; i < k; ++i) EXPECT_NE(candidate[k], candidate[i]);
    }
  }
}

TEST(MarlekGenerator, MandatoryNumberInAnyPositionAndTheSumWindowBounds) {
  const Parameters p = game(49, 7);
  base::RandomSource random;
  random.reseed(45296.78);
  CandidateGenerator generator(p, random);
  int formed_with_mandatory_at[6] = {};
  int formed_at_sum[4] = {}, thrown_at_sum[4] = {};  // sums 73, 74, 220, 221 holding 7
  const int bounds[4] = {73, 74, 220, 221};
  for (int i = 0; i < 1'500'000; ++i) {
    Combination c{};
    const auto attempt = generator.attempt(c, [] {});
    ASSERT_NE(attempt, CandidateGenerator::Attempt::never);
    int sum = 0, at = -1;
    for (int k = 0; k < 6; ++k) {
      sum += c[k];
      if (c[k] == 7) at = k;
    }
    const bool expected = at >= 0 && sum >= 74 && sum <= 220;
    ASSERT_EQ(attempt == CandidateGenerator::Attempt::formed, expected) << sum;
    if (expected) ++formed_with_mandatory_at[at];
    for (int b = 0; b < 4; ++b) {
      if (at < 0 || sum != bounds[b]) continue;
      ++(expected ? formed_at_sum : thrown_at_sum)[b];
    }
  }
  for (int k = 0; k < 6; ++k) EXPECT_GT(formed_with_mandatory_at[k], 0) << "position " << k + 1;
  EXPECT_GT(thrown_at_sum[0], 0);  // 73
  EXPECT_GT(formed_at_sum[1], 0);  // 74
  EXPECT_GT(formed_at_sum[2], 0);  // 220
  EXPECT_GT(thrown_at_sum[3], 0);  // 221
}

// ---------------------------------------------------------------- blocks

TEST(MarlekBlocks, RowsOfEachBlockCutToTheLoadedRows) {
  // clang-format off
  struct Case {
    std::int16_t used, number, pair, triple, quad;
    RowRange singles, pairs, triples, quads, fives;
  } cases[] = {
      {300, 2, 10, 40, 100, {1, 2}, {1, 10}, {10, 40}, {41, 100}, {101, 300}},
      {500, 0, 0, 0, 0, {1, 0}, {1, 0}, {0, 0}, {1, 0}, {1, 500}},
      {50, 70, 60, 80, 90, {1, 50}, {1, 50}, {1, 0}, {1, 0}, {1, 0}},  // beyond the loaded rows
      {30, -4, -2, -1, -3, {1, -4}, {1, -2}, {0, -1}, {0, -3}, {0, 30}},
      {20, 0, 15, 10, 12, {1, 0}, {1, 15}, {15, 10}, {11, 12}, {13, 20}},
      {10, 0, 0, 0, 32767, {1, 0}, {1, 0}, {0, 0}, {1, 10}, {1, 0}},
  };
  // clang-format on
  for (const Case& c : cases) {
    Parameters p = game(49, 1, c.used);
    p.number_block = c.number;
    p.pair_block = c.pair;
    p.triple_block = c.triple;
    p.quad_block = c.quad;
    const auto [singles, pairs, triples, quads, fives] = marlek::elimination_blocks(p, c.used);
    const auto same = [](RowRange got, RowRange want) {
      return got.empty() && want.empty() ? true : got.first == want.first && got.last == want.last;
    };
    EXPECT_TRUE(same(singles, c.singles)) << c.used << " singles " << singles.first << ".." << singles.last;
    EXPECT_TRUE(same(pairs, c.pairs)) << c.used << " pairs";
    EXPECT_TRUE(same(triples, c.triples)) << c.used << " triples " << triples.first << ".." << triples.last;
    EXPECT_TRUE(same(quads, c.quads)) << c.used << " quads " << quads.first << ".." << quads.last;
    EXPECT_TRUE(same(fives, c.fives)) << c.used << " fives " << fives.first << ".." << fives.last;
  }
}

// With blocks 2, 10, 40, 100 over 300 rows, one row of a filler table is
// given some of the candidate's numbers; both the fast eliminations and the
// plain ones must come to the expected verdict.
TEST(MarlekEliminations, BoundariesOfTheFiveBlocks) {
  const Combination candidate{41, 3, 22, 8, 36, 15};
  const std::int16_t shared[6] = {3, 8, 15, 22, 36, 41};
  const Row filler{43, 44, 45, 46, 47, 48};
  // clang-format off
  struct Case {
    int row, numbers_shared;
    bool rejected;
  } cases[] = {
      {0, 0, false},  // the filler alone
      {2, 1, true},   {3, 1, false},   // singles: rows 1 and 2
      {1, 2, true},   {10, 2, true},   {11, 2, false},  // pairs: rows 1 to 10
      {10, 1, false}, {11, 3, true},   {40, 3, true},   {41, 3, false},  // triples: 10 to 40
      {41, 4, true},  {100, 4, true},  {101, 4, false},  // fours: 41 to 100
      {101, 5, true}, {300, 5, true},  {300, 6, true},   {300, 4, false},  // fives: 101 to 300
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE("row " + std::to_string(c.row) + " sharing " + std::to_string(c.numbers_shared));
    std::vector<Row> rows(300, filler);
    if (c.row > 0) {
      Row& row = rows[static_cast<std::size_t>(c.row - 1)];
      for (int i = 0; i < c.numbers_shared; ++i) row[static_cast<std::size_t>(i)] = shared[i];
    }
    const drawings::DrawingsTable table = drawings_table(rows);
    Parameters p = game(49, 3, 300);
    p.number_block = 2;
    p.pair_block = 10;
    p.triple_block = 40;
    p.quad_block = 100;
    EXPECT_EQ(marlek::Eliminations(p, table).rejects(candidate), c.rejected);
    base::RandomSource unused;
    marlek::reference::Engine plain(p, table, unused);
    EXPECT_EQ(plain.eliminated_candidate(candidate), c.rejected);
  }
}

TEST(MarlekEliminations, ARepeatedNumberInARowCountsOnce) {
  const drawings::DrawingsTable table = drawings_table({{3, 3, 8, 8, 40, 40}});
  Parameters p = game(49, 3, 1);
  p.triple_block = 1;  // rows 0 and 1 test triples
  const Combination candidate{3, 8, 20, 30, 12, 1};
  EXPECT_FALSE(marlek::Eliminations(p, table).rejects(candidate));
  p.pair_block = 1;
  EXPECT_TRUE(marlek::Eliminations(p, table).rejects(candidate));
}

// ---------------------------------------------------------------- nothing more to print

TEST(MarlekNothingMore, ProvenFromTheAnswers) {
  // clang-format off
  struct Case {
    std::int16_t game, mandatory, number_block, used;
    bool proven;
  } cases[] = {
      {49, 7, 0, 2, false},
      {5, 3, 0, 2, true},   {0, 1, 0, 2, true},  {-12, 1, 0, 2, true},
      {49, 0, 0, 2, true},  {49, 50, 0, 2, true}, {49, -7, 0, 2, true},
      {49, 12, 1, 2, true},   // row 1 holds 12
      {49, 30, 2, 2, true},   // row 2 holds 30
      {49, 30, 1, 2, false},  // row 2 is not in the block
      {49, 30, 5, 1, false},  // row 2 is not loaded
      {6, 3, 0, 2, false},    // six numbers may still give lines
  };
  // clang-format on
  const std::vector<Row> rows{{1, 12, 20, 33, 40, 45}, {2, 13, 21, 30, 41, 46}};
  for (const Case& c : cases) {
    Parameters p = game(c.game, c.mandatory, c.used);
    p.number_block = c.number_block;
    const drawings::DrawingsTable table = drawings_table({rows.begin(), rows.begin() + c.used});
    EXPECT_EQ(marlek::nothing_can_be_printed(p, marlek::Eliminations(p, table)), c.proven)
        << c.game << " " << c.mandatory << " " << c.number_block;
  }
}

struct Lines {
  std::vector<Combination> rows;
  std::vector<std::int64_t> numbers;
  bool proven = false;  // the run ended by itself, before either limit
};

struct Stop {};

// The lines of a run and their numbers: all of them, or those until the
// run has given `max_lines` lines or polled `max_polls` times.
Lines generate_all(const Parameters& p, const drawings::DrawingsTable& table, base::RandomSource& random,
                   std::size_t max_lines = std::numeric_limits<std::size_t>::max(),
                   long max_polls = std::numeric_limits<long>::max()) {
  Lines lines;
  long polls = 0;
  try {
    const marlek::Eliminations eliminations(p, table);
    marlek::generate(
        p, eliminations, random,
        [&](std::span<const std::int16_t> row, std::int64_t number) {
          Combination c{};
          std::copy(row.begin(), row.end(), c.begin());
          lines.rows.push_back(c);
          lines.numbers.push_back(number);
          if (lines.rows.size() == max_lines) throw Stop{};
        },
        [&] {
          if (++polls == max_polls) throw Stop{};
        });
    lines.proven = true;
  } catch (const Stop&) {
  }
  return lines;
}

// The lines the plain version prints within `draws` draws from the seed.
std::vector<Combination> plain_lines(const Parameters& p, const drawings::DrawingsTable& table, double seconds,
                                     long draws) {
  base::RandomSource random;
  random.reseed(seconds);
  marlek::reference::Engine plain(p, table, random);
  std::vector<Combination> lines;
  for (std::array<std::int16_t, 6> row{}; plain.next_line(row, draws);) lines.push_back(row);
  return lines;
}

constexpr long period = 1L << 24;  // of the random source

// The runs below end by themselves; the plain version, drawing on for more
// than a whole period of the random source after their last line, prints
// nothing more.
TEST(MarlekNothingMore, TheEndlessSixthDrawOfASixNumberGame) {
  base::RandomSource random;
  random.reseed(45296.78);
  const Lines lines = generate_all(game(6, 4), drawings_table({}), random);  // returns
  for (std::size_t i = 0; i < lines.rows.size(); ++i) {
    EXPECT_EQ(lines.rows[i], (Combination{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(lines.numbers[i], static_cast<std::int64_t>(i) + 1);
  }
  EXPECT_EQ(plain_lines(game(6, 4), drawings_table({}), 45296.78, 2 * period), lines.rows);
}

TEST(MarlekNothingMore, StartStatesThatCycleWithoutALine) {
  // Row 1 bars 1 to 6: no candidate of 7 numbers survives, which the
  // answers alone do not show.
  Parameters p = game(7, 7, 1);
  p.number_block = 1;
  const drawings::DrawingsTable table = drawings_table({{1, 2, 3, 4, 5, 6}});
  ASSERT_FALSE(marlek::nothing_can_be_printed(p, marlek::Eliminations(p, table)));
  base::RandomSource random;
  random.reseed(45296.78);
  EXPECT_TRUE(generate_all(p, table, random).rows.empty());
  EXPECT_TRUE(plain_lines(p, table, 45296.78, period).empty());
}

// The start states of these runs come round in a cycle with lines printed
// all along it. A watch that went on from its old mark after a printed
// line would meet the mark after 2.2 to 2.8 periods of the source's draws
// (3.4 to 7 million candidates) and end the run (49 numbers at 10:00:00:
// after 816,275 lines); the run must print on through five periods.
TEST(MarlekNothingMore, ARunThatPrintsGoesOnPastTheCycleOfItsStartStates) {
  struct Case {
    std::int16_t game, mandatory;
  } cases[] = {{49, 7}, {7, 7}, {1000, 500}};
  constexpr int periods = 5;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.game) + " numbers, mandatory " + std::to_string(c.mandatory));
    const Parameters p = game(c.game, c.mandatory);
    const drawings::DrawingsTable table = drawings_table({});
    const marlek::Eliminations eliminations(p, table);
    base::RandomSource random;
    random.reseed(36000.0);
    long draws = 0;
    std::int64_t lines_in_period[periods] = {};
    bool ended = true;
    try {
      marlek::generate(
          p, eliminations, random, [&](const Combination&, std::int64_t) { ++lines_in_period[draws / period]; },
          [&] {
            if (++draws == periods * period) throw Stop{};
          });
    } catch (const Stop&) {
      ended = false;
    }
    EXPECT_FALSE(ended) << "after " << draws << " draws";
    for (int i = 0; i < periods; ++i) EXPECT_GT(lines_in_period[i], 0) << "period " << i + 1;
  }
}

// ---------------------------------------------------------------- the whole engine

// The engine beside the plain version for more than a whole period of the
// random source, so that every state gives a draw: also the states whose
// product with the game size lies just below a whole number, which a
// product rounded to single precision would reach. Every line is compared.
TEST(MarlekEquivalence, EveryLineOfAWholePeriodOfTheSource) {
  struct Case {
    std::int16_t game, mandatory;
  } cases[] = {{49, 7}, {90, 45}, {144, 100}, {1000, 500}, {32767, 16000}};
  constexpr long draws = (1L << 24) + 1000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.game);
    const Parameters p = game(c.game, c.mandatory);
    const drawings::DrawingsTable table = drawings_table({});
    base::RandomSource fast_random;
    fast_random.reseed(36000.0);
    const Lines fast = generate_all(p, table, fast_random, std::numeric_limits<std::size_t>::max(), draws);
    ASSERT_FALSE(fast.proven) << "the run ended";
    ASSERT_FALSE(fast.rows.empty());

    base::RandomSource plain_random;
    plain_random.reseed(36000.0);
    marlek::reference::Engine plain(p, table, plain_random);
    long left = draws;
    for (std::size_t i = 0; i < fast.rows.size(); ++i) {
      std::array<std::int16_t, 6> row{};
      if (!plain.next_line(row, left) || row != fast.rows[i]) FAIL() << "line " << i + 1 << " of " << fast.rows.size();
    }
  }
}

// A 1,000-number run with the mandatory number 500 and the clock at
// 10:00:00: the 260 of line 366 is drawn from a state whose product with
// 1,000 lies just below 260 (rounded to single precision, it would be 261).
TEST(MarlekEquivalence, Line366OfA1000NumberRunAtTen) {
  base::RandomSource random;
  random.reseed(36000.0);
  const Lines lines = generate_all(game(1000, 500), drawings_table({}), random, 366);
  ASSERT_EQ(lines.rows.size(), 366u);
  EXPECT_EQ(lines.rows[365], (Combination{260, 438, 500, 579, 593, 986}));
}

TEST(MarlekEquivalence, TheEngineEqualsThePlainVersion) {
  std::mt19937 rng(20261222);
  const std::int16_t games[] = {7, 8, 10, 12, 20, 35, 39, 49, 63, 64, 65, 80, 100, 700, 5000, 32767};
  int with_lines = 0, proven = 0;
  for (int run = 0; run < 120; ++run) {
    const std::int16_t game_size = games[run % std::size(games)];
    std::uniform_int_distribution<int> used_d(0, run % 3 == 0 ? 20 : 300);
    const int used = used_d(rng);
    const auto rows = testkit::random_rows(rng, used, game_size);
    const drawings::DrawingsTable table = drawings_table(rows);
    Parameters p = game(game_size, 1, static_cast<std::int16_t>(used));
    std::uniform_int_distribution<int> block(-3, used + 5);
    std::uniform_int_distribution<int> mandatory(1, game_size);
    p.mandatory_number =
        static_cast<std::int16_t>(run % 11 == 0 ? rows.empty() ? 1 : std::max<int>(rows[0][0], 1) : mandatory(rng));
    if (run % 4 == 0) {
      p.number_block = 0, p.pair_block = 2, p.triple_block = 10, p.quad_block = 40;  // typical, scaled down
    } else {
      std::uniform_int_distribution<int> small(-1, 2);
      p.number_block = static_cast<std::int16_t>(small(rng));
      p.pair_block = static_cast<std::int16_t>(block(rng) / 4);
      p.triple_block = static_cast<std::int16_t>(block(rng) / 2);
      p.quad_block = static_cast<std::int16_t>(block(rng));
    }
    std::uniform_int_distribution<int> hundredths(0, 8'639'999);
    const double seconds = static_cast<float>(hundredths(rng) / 100.0);
    SCOPED_TRACE("run " + std::to_string(run) + ": game " + std::to_string(game_size) + ", mandatory " +
                 std::to_string(p.mandatory_number) + ", blocks " + std::to_string(p.number_block) + " " +
                 std::to_string(p.pair_block) + " " + std::to_string(p.triple_block) + " " +
                 std::to_string(p.quad_block) + " of " + std::to_string(used));

    base::RandomSource fast_random;
    fast_random.reseed(seconds);
    const Lines fast = generate_all(p, table, fast_random, 60, 1'000'000);

    base::RandomSource plain_random;
    plain_random.reseed(seconds);
    marlek::reference::Engine plain(p, table, plain_random);
    long draws = 20'000'000;
    for (std::size_t i = 0; i < fast.rows.size(); ++i) {
      std::array<std::int16_t, 6> row{};
      ASSERT_TRUE(plain.next_line(row, draws)) << "line " << i + 1;
      ASSERT_EQ(fast.rows[i], row) << "line " << i + 1;
      ASSERT_EQ(fast.numbers[i], static_cast<std::int64_t>(i) + 1);
    }
    if (fast.proven) {
      ++proven;
      // Nothing more for a whole period of the random source.
      long more = 1L << 24;
      std::array<std::int16_t, 6> row{};
      EXPECT_FALSE(plain.next_line(row, more)) << "the plain version prints " << ::testing::PrintToString(row);
    }
    with_lines += fast.rows.size() >= 10;
  }
  EXPECT_GT(with_lines, 60);  // the runs above must mostly print
  EXPECT_GT(proven, 0);       // and some of them end by themselves
}

}  // namespace
