#include "tamber/completeness/line_search.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>

#include "reference/sets_of_six.h"
#include "testkit/tamber_drawings.h"

namespace {

using six_number::Combination;
using tamber::RunParameters;
using Drawing = testkit::Drawing<6>;

using six_number::reference::common;
using six_number::reference::first_set_of_six;
using six_number::reference::for_each_set_of_six;
using six_number::reference::next_set_of_six;

// The first set at or after `from` that passes, by testing each set in
// turn.
std::optional<Combination> first_passing(int n, const tamber::Eliminations& eliminations,
                                         const tamber::SystemStore& store, Combination from) {
  const six_number::SumWindow window = six_number::SumWindow::rounded_inwards(n);
  do {
    const long sum = from[0] + from[1] + from[2] + from[3] + from[4] + from[5];
    if (window.contains(sum) && !eliminations.rejects(from) && !store.shares_four(from)) return from;
  } while (next_set_of_six(from, n));
  return std::nullopt;
}

// A game of 12 whose store holds every set with at most three of `left`
// in common: `left` is the one set that shares at most three with all of
// them (every other set has four of one). It is found unless its sum is
// outside the window or the eliminations reject it.
TEST(TamberLineSearch, TheOneSetLeftOrNone) {
  // clang-format off
  struct Case {
    const char* what;
    Combination left;
    RunParameters answers;  // game of 12
    std::vector<Drawing> drawings;
    bool found;
  } cases[] = {
      {"no eliminations", {2, 4, 6, 8, 10, 12}, {12, 0, 0, 0, 0, 0}, {}, true},
      {"sum 54, the top of the window", {4, 8, 9, 10, 11, 12}, {12, 0, 0, 0, 0, 0}, {}, true},
      {"sum 55, above the window", {5, 8, 9, 10, 11, 12}, {12, 0, 0, 0, 0, 0}, {}, false},
      {"sum 21, inside", {1, 2, 3, 4, 5, 6}, {12, 0, 0, 0, 0, 0}, {}, true},
      {"a number of it in the number block", {2, 4, 6, 8, 10, 12}, {12, 1, 1, 0, 0, 0}, {{12, 1, 3, 5, 7, 9}}, false},
      {"other numbers in the number block", {2, 4, 6, 8, 10, 12}, {12, 1, 1, 0, 0, 0}, {{1, 3, 5, 7, 9, 11}}, true},
      {"a pair of it in the pair block", {2, 4, 6, 8, 10, 12}, {12, 2, 0, 2, 0, 0}, {{1, 3, 5, 7, 9, 11}, {4, 1, 3, 10, 5, 7}}, false},
      {"a pair only after the pair block", {2, 4, 6, 8, 10, 12}, {12, 2, 0, 1, 1, 1}, {{1, 3, 5, 7, 9, 11}, {4, 1, 3, 10, 5, 7}}, true},
      {"three of it in the triple block", {2, 4, 6, 8, 10, 12}, {12, 1, 0, 0, 1, 0}, {{12, 2, 6, 1, 3, 5}}, false},
      {"four of it in the quad block", {2, 4, 6, 8, 10, 12}, {12, 1, 0, 0, 0, 1}, {{12, 2, 6, 8, 3, 5}}, false},
      {"five of it after the quad block", {2, 4, 6, 8, 10, 12}, {12, 2, 0, 0, 0, 1}, {{1, 3, 5, 7, 9, 11}, {12, 2, 6, 8, 4, 5}}, false},
      {"four of it after the quad block", {2, 4, 6, 8, 10, 12}, {12, 2, 0, 0, 0, 1}, {{1, 3, 5, 7, 9, 11}, {12, 2, 6, 8, 3, 5}}, true},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto table = testkit::drawings_table(c.drawings);
    const tamber::Eliminations eliminations(c.answers, table);
    tamber::SystemStore store(12);
    for_each_set_of_six(12, [&](const Combination& s) {
      if (common(s, c.left) <= 3) store.accept(s, s);
    });
    tamber::LineSearch search(12, eliminations, store);
    ASSERT_EQ(search.any_passes([] {}), c.found);
    if (c.found) {
      EXPECT_EQ(search.found(), c.left);
    }
    EXPECT_EQ(first_passing(12, eliminations, store, *first_set_of_six(12)).has_value(),
              c.found);  // the case is what it says
  }
}

// Systems built line by line from what the search finds, under random
// eliminations: after every line, the search finds the same first set as
// testing every set in turn, up to the point where none is left. Every set
// before the one found last failed then and fails still (the eliminations
// stay and the store only grows), so the testing goes on from there. That
// last search of a game of 20 goes through enough prefixes to poll (F10
// leaves it).
TEST(TamberLineSearch, FindsTheFirstSetThatPassesUntilNoneIsLeft) {
  // clang-format off
  const RunParameters cases[] = {
      {9, 0, 0, 0, 0, 0},   {14, 0, 0, 0, 0, 0},   {20, 0, 0, 0, 0, 0},  {14, 30, 0, 1, 3, 8},
      {20, 40, 1, 2, 6, 15}, {24, 60, 0, 0, 0, 60}, {24, 60, 0, 0, 0, 5}, {40, 0, 0, 0, 0, 0},
  };
  // clang-format on
  for (const RunParameters& answers : cases) {
    const int n = answers.game_size;
    SCOPED_TRACE("game " + std::to_string(n) + ", drawings " + std::to_string(answers.drawings_used));
    ASSERT_TRUE(tamber::LineSearch::searchable(n));
    const auto table =
        testkit::drawings_table(testkit::random_drawings(answers.drawings_used, n, static_cast<unsigned>(n)));
    const tamber::Eliminations eliminations(answers, table);
    tamber::SystemStore store(n);
    tamber::LineSearch search(n, eliminations, store);
    // A game of 40 only for its first lines: its whole system would take
    // too long.
    const int most_lines = n == 40 ? 3 : 100000;
    Combination from = *first_set_of_six(n);
    bool passes = true;
    for (int lines = 0; passes && lines < most_lines; ++lines) {
      passes = search.any_passes([] {});
      const std::optional<Combination> first = first_passing(n, eliminations, store, from);
      ASSERT_EQ(passes, first.has_value()) << lines << " lines";
      if (!passes) break;
      ASSERT_EQ(search.found(), *first) << lines << " lines";
      store.accept(search.found(), search.found());
      from = *first;
    }
    if (!passes && n == 20 && eliminations.empty()) {
      struct Stop {};
      EXPECT_THROW(search.any_passes([] { throw Stop{}; }), Stop);
    }
  }
}

}  // namespace
