// The engine beside the loop written straight from the rules, and the
// point where a run can print no more.

#include "tamber/engine.h"

#include <gtest/gtest.h>

#include "reference/tamber.h"
#include "reference/tamber_whole_runs.h"
#include "testkit/single_precision_draw.h"
#include "testkit/tamber_drawings.h"

namespace {

using six_number::Combination;
using tamber::RunParameters;

struct EngineRun {
  std::vector<Combination> printed;
  std::vector<std::uint64_t> print_draws;
  std::uint64_t draws = 0;
  std::uint64_t d1_entries = 0;
  bool complete = false;
  bool searched_out = false;
};

// `first_search`: the completed candidates without an acceptance before
// the first search for a set left.
EngineRun run_engine(const RunParameters& p, const drawings::DrawingsTable& table, double seconds,
                     std::size_t max_lines, bool search = true,
                     std::uint64_t first_search = tamber::SearchSchedule::usual_first) {
  base::RandomSource random;
  random.reseed(seconds);
  tamber::Engine engine(p, table, random, first_search);
  if (!search) engine.never_search();
  EngineRun out;
  engine.generate(
      [&](const Combination& row, std::int64_t count) {
        EXPECT_EQ(count, static_cast<std::int64_t>(out.printed.size()) + 1);
        out.printed.push_back(row);
        out.print_draws.push_back(engine.generator().draws());
        return out.printed.size() < max_lines;
      },
      [] {});
  out.draws = engine.generator().draws();
  out.d1_entries = engine.generator().d1_entries();
  out.complete = engine.complete();
  out.searched_out = engine.searched_out();
  return out;
}

std::int16_t s16(int v) { return static_cast<std::int16_t>(v); }

constexpr std::uint64_t period = std::uint64_t{1} << 24;  // of the random source

// A complete run beside the rules, drawn on for a whole period of the
// random source past the point where the engine stopped: the same lines at
// the same draws, and nothing more. The rules as they stand then, for a
// look at the sets left.
tamber::reference::ReferenceRun expect_the_rules_end_there(const RunParameters& p, const drawings::DrawingsTable& table,
                                                           double seconds, const EngineRun& run) {
  EXPECT_TRUE(run.complete);
  base::RandomSource random;
  random.reseed(seconds);
  tamber::reference::ReferenceRun rules(p, table, random);
  tamber::reference::run_quickly(rules, run.draws + period);
  EXPECT_EQ(rules.printed, run.printed);
  EXPECT_EQ(rules.print_draws, run.print_draws);
  return rules;
}

struct EquivalenceCase {
  int game_size, drawings_used, numbers, pairs, triples, quads;
  std::size_t lines;  // compared as far as the engine prints, at most this many
  std::vector<double> clocks = {0.0, 45296.78, 86399.99, 3600.5, 12345.67};
};

std::string case_name(const ::testing::TestParamInfo<EquivalenceCase>& info) {
  const EquivalenceCase& c = info.param;
  std::string name = "game" + std::to_string(c.game_size);
  for (const int v : {c.drawings_used, c.numbers, c.pairs, c.triples, c.quads})
    name += "_" + (v < 0 ? "minus" + std::to_string(-v) : std::to_string(v));
  return name;
}

class TamberEquivalence : public ::testing::TestWithParam<EquivalenceCase> {};

// The first lines, and the draw at which each is printed, are the same for
// clock values, game sizes, drawings and block answers of every kind. Small
// games are compared up to their last line; their runs search for a set
// left after every candidate that is not accepted, so that they end soon
// after it (when a run ends changes nothing it prints: see
// TheSearchEndsACompleteSmallSystemEarly).
TEST_P(TamberEquivalence, PrintsWhatTheRulesPrint) {
  constexpr std::uint64_t search_after_every_candidate = 1;
  const EquivalenceCase& c = GetParam();
  const auto drawings = testkit::random_drawings(c.drawings_used, std::min(c.game_size, 1000),
                                                 static_cast<unsigned>(c.game_size * 7 + c.drawings_used));
  const auto table = testkit::drawings_table(drawings);
  const RunParameters p{s16(c.game_size), s16(c.drawings_used), s16(c.numbers),
                        s16(c.pairs),     s16(c.triples),       s16(c.quads)};
  for (const double clock : c.clocks) {
    SCOPED_TRACE("clock " + std::to_string(clock));
    const EngineRun fast = run_engine(p, table, clock, c.lines, true, search_after_every_candidate);
    base::RandomSource random;
    random.reseed(clock);
    tamber::reference::ReferenceRun reference(p, table, random);
    // As far as the engine printed: the same lines at the same draws.
    reference.run(fast.printed.size(), fast.print_draws.empty() ? 0 : fast.print_draws.back());
    ASSERT_EQ(fast.printed, reference.printed);
    ASSERT_EQ(fast.print_draws, reference.print_draws);
    if (!fast.complete) {
      ASSERT_EQ(fast.printed.size(), c.lines);
      continue;
    }
    // Complete: the rules print nothing more for a whole period.
    tamber::reference::run_quickly(reference, reference.draws + period);
    if (reference.printed.size() > fast.printed.size())
      ADD_FAILURE() << "the rules print " << ::testing::PrintToString(reference.printed[fast.printed.size()])
                    << " after " << fast.printed.size() << " lines";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tamber, TamberEquivalence,
    // A game of 6 at the clocks where it prints its one line; at the others
    // it prints none and ends on the loop that never returns to D1, three
    // periods of the source later (SetsLeftThatAreNeverDrawnEndOnTheRepeat).
    // Blocks of 99 bar every number: the run prints nothing and ends on the
    // repeated state, a period of the source later, the same at any clock.
    ::testing::Values(EquivalenceCase{6, 0, 0, 0, 0, 0, 5, {0.0, 86399.99, 12345.67}},
                      EquivalenceCase{7, 0, 0, 0, 0, 0, 40}, EquivalenceCase{9, 0, 0, 0, 0, 0, 40},
                      EquivalenceCase{10, 0, 0, 0, 0, 0, 40}, EquivalenceCase{12, 0, 0, 0, 0, 0, 60},
                      EquivalenceCase{20, 0, 0, 0, 0, 0, 40}, EquivalenceCase{49, 0, 0, 0, 0, 0, 150},
                      EquivalenceCase{49, 500, 2, 10, 40, 100, 40}, EquivalenceCase{49, 60, 0, 3, 7, 20, 60},
                      EquivalenceCase{70, 0, 0, 0, 0, 0, 150}, EquivalenceCase{70, 200, 1, 10, 40, 100, 60},
                      EquivalenceCase{100, 100, 0, 5, 20, 50, 100}, EquivalenceCase{100, 0, 0, 0, 0, 0, 150},
                      EquivalenceCase{12, 30, 0, 2, 5, 10, 20}, EquivalenceCase{49, 40, 99, 99, 99, 99, 20, {45296.78}},
                      EquivalenceCase{49, 40, -1, -1, -1, -3, 40}, EquivalenceCase{300, 80, 1, 10, 20, 30, 100},
                      EquivalenceCase{5000, 0, 0, 0, 0, 0, 50}),
    case_name);

// Whole runs beside the rules at clock values (found by a search) whose
// first lines hold a draw from a state whose product with the game size
// lies just below a whole number, where a product rounded to single
// precision would give the next number.
TEST(TamberEquivalence, RunsThatDrawFromAStateJustBelowAWholeProduct) {
  struct Case {
    int game_size;
    double clock;
    std::size_t lines;
  } cases[] = {{49, 34.93f, 150}, {90, 72.45f, 150}, {144, 9.24f, 150}, {1000, 10.29f, 50}, {32767, 0.14f, 50}};
  const drawings::DrawingsTable none(6, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.game_size);
    const RunParameters p{s16(c.game_size), 0, 0, 0, 0, 0};
    const EngineRun fast = run_engine(p, none, c.clock, c.lines);
    ASSERT_EQ(fast.printed.size(), c.lines);
    base::RandomSource random;
    random.reseed(c.clock);
    tamber::reference::ReferenceRun reference(p, none, random);
    reference.run(c.lines, fast.draws);
    EXPECT_EQ(fast.printed, reference.printed);
    EXPECT_EQ(fast.print_draws, reference.print_draws);

    // The run does meet such a state.
    int near_whole = 0;
    for (std::uint64_t d = 0; d < fast.draws; ++d) {
      random.next();
      near_whole += testkit::single_precision_draw_differs(random.state(), c.game_size);
    }
    EXPECT_GT(near_whole, 0);
  }
}

// The generator beside steps D1 to D7 written from the rules, for more than
// a whole period of the random source, so that every state gives a draw:
// also the states whose product with the game size lies just below a
// whole number, which a product rounded to single precision would reach.
TEST(TamberEquivalence, TheGeneratorDrawsWhatTheRulesDrawOverAWholePeriod) {
  for (const int game_size : {49, 90, 144, 1000, 32767}) {
    SCOPED_TRACE(game_size);
    base::RandomSource random;
    random.reseed(61207.0);
    tamber::reference::ReferenceRun reference({s16(game_size), 0, 0, 0, 0, 0}, drawings::DrawingsTable(6, 0), random);
    tamber::CandidateGenerator generator(random, game_size);
    generator.ignore_repeats();
    Combination fast, plain;
    std::uint64_t candidates = 0;
    while (generator.draws() <= std::uint64_t{1} << 24) {
      ASSERT_TRUE(generator.next(fast, [] {}));
      ASSERT_TRUE(reference.candidate(plain, UINT64_MAX));
      ++candidates;
      if (fast != plain || generator.draws() != reference.draws) {
        FAIL() << "candidate " << candidates << " at draw " << generator.draws() << " (the rules: draw "
               << reference.draws << ")";
      }
    }
  }
}

// Once the generator stops on a repeated state, drawing on regardless as
// the rules do, from the state at that entry into D1 and with the lines it
// accepted, brings no line that could be printed. The state it found again
// was first seen exactly one period of the random source before (the stop
// comes before two), so from then on the run goes round in that period:
// drawing on for more than another period shows all it can ever bring. The
// search for a set left is kept out.
TEST(TamberEngine, NothingNewAfterTheStateRepeats) {
  const drawings::DrawingsTable none(6, 0);
  const RunParameters p{10, 0, 0, 0, 0, 0};
  base::RandomSource random;
  random.reseed(45296.78);
  tamber::Engine engine(p, none, random);
  engine.never_search();
  std::int64_t lines = 0;
  engine.generate(
      [&](const Combination&, std::int64_t count) {
        lines = count;
        return true;
      },
      [] {});
  ASSERT_TRUE(engine.complete());
  ASSERT_GT(lines, 0);
  const std::uint64_t at_end = engine.generator().draws();
  EXPECT_GT(at_end, period);  // a D1 state comes back only after a whole period
  ASSERT_LT(at_end, 2 * period);

  tamber::reference::ReferenceRun rules(p, none, random);
  rules.accepted_store = engine.store().accepted_store();
  rules.accepted_count = rules.accepted_store.size();
  ASSERT_EQ(rules.accepted_count, static_cast<std::size_t>(lines));
  const std::uint64_t more = period + (std::uint64_t{1} << 20);
  rules.run(SIZE_MAX, more);
  EXPECT_EQ(rules.draws, more);
  EXPECT_GT(rules.completed, 0u);
  EXPECT_TRUE(rules.printed.empty()) << rules.printed.size() << " more lines";
}

// A whole small system, also under eliminations: soon after the last line
// (far sooner than a period of the random source) the search finds no set
// left, and the lines are those of the run that ends on the repeated state
// (at one clock: that run takes a period of the source).
TEST(TamberEngine, TheSearchEndsACompleteSmallSystemEarly) {
  const RunParameters cases[] = {{10, 0, 0, 0, 0, 0}, {12, 0, 0, 0, 0, 0}, {20, 0, 0, 0, 0, 0}, {20, 30, 0, 2, 5, 10}};
  for (const RunParameters& p : cases) {
    const auto table = testkit::drawings_table(testkit::random_drawings(p.drawings_used, 20, 5));
    for (const double clock : {45296.0, 3600.5}) {
      SCOPED_TRACE("game " + std::to_string(p.game_size) + ", drawings " + std::to_string(p.drawings_used) +
                   ", clock " + std::to_string(clock));
      const EngineRun early = run_engine(p, table, clock, 100000);
      EXPECT_TRUE(early.searched_out);
      const auto rules = expect_the_rules_end_there(p, table, clock, early);
      const auto left = tamber::reference::first_set_left(rules, p.game_size);
      EXPECT_FALSE(left) << ::testing::PrintToString(*left);
      ASSERT_FALSE(early.print_draws.empty());
      EXPECT_LT(early.draws - early.print_draws.back(), std::uint64_t{1} << 21);
      if (clock != 45296.0) continue;
      const EngineRun late = run_engine(p, table, clock, 100000, false);
      EXPECT_EQ(early.printed, late.printed);
      EXPECT_EQ(early.print_draws, late.print_draws);
      EXPECT_TRUE(late.complete);
      EXPECT_FALSE(late.searched_out);
    }
  }
}

// Eliminations that leave no set: every number of the game is in the
// number block. With a search after every candidate that is not accepted,
// a run of a game of 6 to 40 numbers ends at the first one; a game of 41
// or more has too many sets to search, and its run draws on (until its
// state repeats, a period of the source later). A game of 5 has no
// candidate at all.
TEST(TamberEngine, OnlyGamesOfUpTo40NumbersAreSearched) {
  struct Case {
    int game_size;
    bool searched;
  } cases[] = {{5, false}, {6, true}, {40, true}, {41, false}, {49, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.game_size);
    std::vector<testkit::Drawing<6>> every_number;
    for (int first = 1; first <= c.game_size; first += 6)
      every_number.push_back(
          {s16(first), s16(first + 1), s16(first + 2), s16(first + 3), s16(first + 4), s16(first + 5)});
    const auto table = testkit::drawings_table(every_number);
    const auto blocks = s16(static_cast<int>(every_number.size()));
    base::RandomSource random;
    random.reseed(0.0);
    tamber::Engine engine({s16(c.game_size), blocks, blocks, 0, 0, 0}, table, random, 1);
    struct DrawsOn {};
    bool drew_on = false;
    try {
      engine.generate(
          [](const Combination& row, std::int64_t) {
            ADD_FAILURE() << "printed " << ::testing::PrintToString(row);
            return false;
          },
          [&] {
            if (engine.generator().draws() > std::uint64_t{1} << 20) throw DrawsOn{};
          });
    } catch (const DrawsOn&) {
      drew_on = true;
    }
    EXPECT_EQ(engine.searched_out(), c.searched);
    EXPECT_EQ(engine.complete(), !drew_on);
    EXPECT_EQ(drew_on, c.game_size > 40);
    if (c.searched) {
      EXPECT_LT(engine.generator().draws(), 1000u);
    }
  }
}

// Sets that pass but are never drawn: the search finds them each time, and
// the run still ends, on the repeated state at D1 (game of 40) or on the
// loop that never returns to D1 (game of 6: after three entries into D1 the
// back-steps among the later steps never end, and no candidate is ever
// complete).
TEST(TamberEngine, SetsLeftThatAreNeverDrawnEndOnTheRepeat) {
  struct Case {
    int game_size;
    double clock;
  } cases[] = {{40, 45296.78}, {6, 45296.78}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.game_size);
    const RunParameters p{s16(c.game_size), 0, 0, 0, 0, 0};
    const drawings::DrawingsTable none(6, 0);
    const EngineRun run = run_engine(p, none, c.clock, 1000000);
    EXPECT_FALSE(run.searched_out);
    const auto rules = expect_the_rules_end_there(p, none, c.clock, run);
    EXPECT_TRUE(tamber::reference::first_set_left(rules, c.game_size));
    if (c.game_size == 6) {
      EXPECT_TRUE(run.printed.empty());  // the first complete candidate would be printed
      EXPECT_EQ(run.d1_entries, 3u);
    }
  }
}

}  // namespace

namespace {

// The complete 49-number system with the clock at 17:00:07. From its line
// 1,053 on, the lines follow a draw from a state whose product with 49 lies
// just below a whole number (with that product rounded to single precision
// the system has other lines from there and ends with 5,771).
TEST(TamberEngine, TheComplete49NumberSystemAt170007) {
  const drawings::DrawingsTable none(6, 0);
  const EngineRun run = run_engine({49, 0, 0, 0, 0, 0}, none, 61207.0, 100000);
  EXPECT_EQ(run.printed.size(), 5757u);
  expect_the_rules_end_there({49, 0, 0, 0, 0, 0}, none, 61207.0, run);
}

// tests/e2e/tamber_e2e.sh expects these lines from the real program with the
// clock frozen at 12:34:56.00: the whole system of 12 numbers.
TEST(TamberEngine, TheSystemTheEndToEndCheckExpects) {
  const std::vector<Combination> expected = {
      {2, 5, 7, 8, 9, 11},  {1, 3, 6, 7, 8, 11},  {2, 4, 6, 7, 9, 12},  {1, 3, 4, 6, 10, 12}, {1, 4, 8, 9, 11, 12},
      {1, 5, 7, 8, 10, 12}, {2, 4, 6, 8, 10, 11}, {3, 4, 5, 9, 10, 11}, {2, 3, 5, 6, 8, 12},  {1, 2, 3, 7, 9, 10}};
  const drawings::DrawingsTable none(6, 0);
  const EngineRun run = run_engine({12, 0, 0, 0, 0, 0}, none, 45296.0, 1000);
  EXPECT_EQ(run.printed, expected);
  expect_the_rules_end_there({12, 0, 0, 0, 0, 0}, none, 45296.0, run);
}

}  // namespace
