#include "tamber/coverage/coverage.h"

#include <sched.h>
#include <signal.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "reference/sets_of_six.h"
#include "reference/tamber_coverage.h"
#include "tamber/coverage/background_coverage.h"
#include "tamber/coverage/methods.h"
#include "testkit/allocations/failing_allocations.h"
#include "testkit/count_text.h"
#include "testkit/one_cpu.h"
#include "testkit/random_systems.h"
#include "testkit/wait_until.h"

namespace tamber {
namespace {

using reference::Count;
using reference::reference_count;
using reference::reference_covered_few_numbers;
using six_number::reference::all_sets_of_six;
using testkit::numbers_up_to;
using testkit::random_system;
using testkit::text;

const std::function<bool()> always = [] { return true; };

// Both ways of counting, and the choice between them, for one game.
void expect_all_methods(int game_size, const std::vector<Combination>& lines, Count expected) {
  const auto system = coverage::prepare_lines(game_size, lines);
  const auto chosen = count_coverage(game_size, lines, always);
  ASSERT_TRUE(chosen);
  EXPECT_EQ(text(chosen->covered), text(expected)) << "chosen method";
  EXPECT_EQ(text(chosen->total), text(six_number::binomial(game_size, 6)));
  const auto by_lines = coverage::count_by_lines(game_size, system, always, 1);
  ASSERT_TRUE(by_lines);
  EXPECT_EQ(text(*by_lines), text(expected)) << "by lines";
  const auto by_lines_threads = coverage::count_by_lines(game_size, system, always, 4);
  ASSERT_TRUE(by_lines_threads);
  EXPECT_EQ(text(*by_lines_threads), text(expected)) << "by lines, four threads";
  if (game_size <= 64) {
    const auto by_prefixes = coverage::count_by_prefixes(game_size, system, always, 1);
    ASSERT_TRUE(by_prefixes);
    EXPECT_EQ(text(*by_prefixes), text(expected)) << "by prefixes";
    const auto by_prefixes_threads = coverage::count_by_prefixes(game_size, system, always, 3);
    ASSERT_TRUE(by_prefixes_threads);
    EXPECT_EQ(text(*by_prefixes_threads), text(expected)) << "by prefixes, three threads";
  }
}

TEST(CoverageCount, RandomSystemsMatchTheReference) {
  std::mt19937 rng(20261222);
  for (int n = 6; n <= 20; ++n) {
    const auto numbers = numbers_up_to(n);
    for (const std::size_t max_lines : {1u, 2u, 5u, 30u, 100000u}) {
      SCOPED_TRACE("game " + std::to_string(n) + ", up to " + std::to_string(max_lines) + " lines");
      const auto lines = random_system(rng, numbers, max_lines, 3000);
      expect_all_methods(n, lines, reference_count(n, lines).covered);
    }
  }
}

// Where the plain count takes too long: the two methods, which share no
// code but the preparation of the lines, agree on systems of realistic size.
TEST(CoverageCount, TheTwoMethodsAgreeOnLargerSystems) {
  std::mt19937 rng(49);
  for (const int n : {36, 49, 64}) {
    SCOPED_TRACE("game " + std::to_string(n));
    const auto lines = coverage::prepare_lines(n, random_system(rng, numbers_up_to(n), 2000, 6000));
    const auto by_prefixes = coverage::count_by_prefixes(n, lines, always, 2);
    const auto by_lines = coverage::count_by_lines(n, lines, always, 2);
    ASSERT_TRUE(by_prefixes && by_lines);
    EXPECT_EQ(text(*by_prefixes), text(*by_lines));
    // Not a trivial agreement: some draws are covered and some are not.
    EXPECT_GT(*by_prefixes, Count{0});
    EXPECT_LT(*by_prefixes, six_number::binomial(n, 6));
  }
}

// Lines sharing four, five or six numbers (not a system) count just as well.
TEST(CoverageCount, OverlappingLinesMatchTheReference) {
  std::mt19937 rng(7);
  for (const int n : {8, 11, 16}) {
    const auto numbers = numbers_up_to(n);
    for (const int count : {2, 6, 25}) {
      SCOPED_TRACE("game " + std::to_string(n) + ", " + std::to_string(count) + " lines");
      std::vector<Combination> lines;
      for (int k = 0; k < count; ++k) lines.push_back(testkit::random_line(rng, numbers));
      lines.push_back(lines.front());  // the same line again
      expect_all_methods(n, lines, reference_count(n, lines).covered);
    }
  }
}

// Beyond 64 numbers: systems inside a few numbers spread over the game,
// against the count by sets of the lines' own numbers.
TEST(CoverageCount, LargeGamesMatchTheCountOverTheLinesNumbers) {
  std::mt19937 rng(99);
  for (const int n : {70, 100, 1000, 32767, 1000000}) {
    for (const int spread : {9, 13, 16}) {
      SCOPED_TRACE("game " + std::to_string(n) + ", lines within " + std::to_string(spread) + " numbers");
      const int top = std::min(n, 32767);  // the largest number a line can hold
      std::vector<int> numbers = numbers_up_to(top);
      std::shuffle(numbers.begin(), numbers.end(), rng);
      numbers.resize(spread);
      numbers[0] = top;
      const auto lines = random_system(rng, numbers, 40, 2000);
      expect_all_methods(n, lines, reference_covered_few_numbers(n, lines));
    }
  }
}

TEST(CoverageCount, TwoLinesByInclusionAndExclusion) {
  // Two lines meeting in k numbers, k = 0..5, in a game of 100: the draws
  // near both take i of the k shared numbers, j and l of the two lines' own
  // numbers and r of the others, with i + j >= 4 and i + l >= 4.
  for (int k = 0; k <= 5; ++k) {
    SCOPED_TRACE("meeting in " + std::to_string(k));
    const int n = 100;
    Combination a{1, 2, 3, 4, 5, 6};
    Combination b{};
    for (int x = 0; x < 6; ++x) b[x] = static_cast<std::int16_t>(x < k ? 1 + x : 90 + x);
    Count both = 0;
    for (int i = 0; i <= k; ++i)
      for (int j = 0; j <= 6 - k; ++j)
        for (int l = 0; l <= 6 - k; ++l) {
          const int r = 6 - i - j - l;
          if (r < 0 || i + j < 4 || i + l < 4) continue;
          both += six_number::binomial(k, i) * six_number::binomial(6 - k, j) * six_number::binomial(6 - k, l) *
                  six_number::binomial(n - 12 + k, r);
        }
    const Count one = 15 * six_number::binomial(n - 6, 2) + 6 * static_cast<Count>(n - 6) + 1;
    expect_all_methods(n, {a, b}, 2 * one - both);
  }
}

// Every candidate of a game of 10 or 12, in a random order, kept when it
// shares at most three numbers with those kept before: every draw is then
// a line or shares four with one, as that is why it was left out.
TEST(CoverageCount, CompleteSmallSystemCoversEveryDraw) {
  std::mt19937 rng(5);
  for (const int n : {10, 12}) {
    std::vector<Combination> candidates = all_sets_of_six(n);
    std::shuffle(candidates.begin(), candidates.end(), rng);
    std::vector<Combination> lines;
    for (const Combination& c : candidates)
      if (std::all_of(lines.begin(), lines.end(), [&](const Combination& l) { return reference::common(c, l) <= 3; }))
        lines.push_back(c);
    const Count total = six_number::binomial(n, 6);
    ASSERT_EQ(text(reference_count(n, lines).covered), text(total));
    expect_all_methods(n, lines, total);
    EXPECT_EQ(share_text(*count_coverage(n, lines, always)), "100.000");
  }
}

TEST(CoverageCount, EdgeCases) {
  // Below six numbers there is no draw.
  for (const int n : {-3, 0, 5}) {
    const auto count = count_coverage(n, std::vector<Combination>{{1, 2, 3, 4, 5, 6}}, always);
    ASSERT_TRUE(count);
    EXPECT_EQ(text(count->total), "0");
    EXPECT_EQ(text(count->covered), "0");
    EXPECT_EQ(share_text(*count), "");
  }
  // No lines: nothing covered.
  const auto none = count_coverage(49, {}, always);
  ASSERT_TRUE(none);
  EXPECT_EQ(text(none->total), "13983816");
  EXPECT_EQ(text(none->covered), "0");
  EXPECT_EQ(share_text(*none), "0.000");
  // One line, numbers in any order: C(6,4) C(n-6,2) + 6 (n-6) + 1.
  for (const int n : {6, 7, 20, 49, 64, 65, 300, 32767}) {
    SCOPED_TRACE("game " + std::to_string(n));
    const Combination line{static_cast<std::int16_t>(n), 3, 1, 5, 4, 2};
    const Count m = static_cast<Count>(n - 6);
    expect_all_methods(n, {line}, 15 * (m * (m - 1) / 2) + 6 * m + 1);
  }
  // The single draw of a game of six.
  EXPECT_EQ(share_text(*count_coverage(6, std::vector<Combination>{{6, 5, 4, 3, 2, 1}}, always)), "100.000");
}

TEST(CoverageCount, LinesOutsideTheGameOrRepeatingANumberAreLeftOut) {
  const std::vector<Combination> good{{1, 2, 3, 4, 5, 6}, {1, 2, 3, 7, 8, 9}};
  std::vector<Combination> with_bad = good;
  with_bad.push_back({0, 10, 11, 12, 13, 14});   // 0 is no number of the game
  with_bad.push_back({10, 11, 12, 13, 14, 21});  // above the game
  with_bad.push_back({10, 11, 12, 13, 14, 14});  // a number twice
  with_bad.push_back({-5, 10, 11, 12, 13, 14});
  with_bad.push_back({6, 5, 4, 3, 2, 1});  // a repeat in another order
  const auto expected = reference_count(20, good).covered;
  expect_all_methods(20, with_bad, expected);
  EXPECT_EQ(coverage::prepare_lines(20, with_bad).size(), 3u);  // the repeat stays
  // The same on the lines themselves: what is left is the prepared lines.
  std::vector<Combination> in_place = with_bad;
  const auto count = count_coverage_in_place(20, in_place, always);
  ASSERT_TRUE(count);
  EXPECT_EQ(text(count->covered), text(expected));
  EXPECT_EQ(in_place, coverage::prepare_lines(20, with_bad));
}

// A stop after so many questions leaves a count of many chunks unfinished
// whatever the schedule: the count asks again before its threads have gone
// far (run_chunks promises it), also with every thread on one processor
// and the asking thread put to sleep at each question, while the others
// could finish every chunk.
TEST(CoverageCount, StopsWhenAsked) {
  const testkit::OnOneCpu one_cpu;
  std::mt19937 rng(3);
  const auto lines49 = random_system(rng, numbers_up_to(49), 400, 2000);
  const auto heavy = all_sets_of_six(20);  // each line meets thousands of others
  for (const int allowed : {0, 1, 5}) {
    SCOPED_TRACE("stop after " + std::to_string(allowed) + " calls");
    for (const unsigned threads : {1u, 4u}) {
      int calls = 0;
      const std::function<bool()> keep_going = [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return calls++ < allowed;
      };
      EXPECT_FALSE(coverage::count_by_prefixes(49, lines49, keep_going, threads));
      calls = 0;
      EXPECT_FALSE(coverage::count_by_lines(500, heavy, keep_going, threads));
    }
  }
  // The choice of method passes keep_going on.
  for (const int allowed : {0, 1}) {
    int calls = 0;
    EXPECT_FALSE(count_coverage(49, lines49, [&] { return calls++ < allowed; }));
    calls = 0;
    EXPECT_FALSE(count_coverage(64, std::vector<Combination>{{1, 2, 3, 4, 5, 6}}, [&] { return calls++ < allowed; }));
  }
}

// The count asks to go on while it prepares the lines of a large system,
// between blocks of them, not only once it has gone through them all: a
// stop at the first question leaves all but the first block as they were.
TEST(CoverageCount, AsksToGoOnWhileItPreparesTheLines) {
  const Combination unsorted{6, 5, 4, 3, 2, 1};
  std::vector<Combination> lines(3 * coverage::lines_per_question, unsorted);
  int calls = 0;
  EXPECT_FALSE(count_coverage_in_place(1000, lines, [&] { return calls++ < 1; }));
  EXPECT_EQ(calls, 2);
  ASSERT_EQ(lines.size(), 3 * coverage::lines_per_question);
  EXPECT_EQ(lines.front(), (Combination{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(lines[coverage::lines_per_question - 1], (Combination{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(lines[coverage::lines_per_question], unsorted);
  EXPECT_EQ(lines.back(), unsorted);
}

// Asked often: the count of a 64-number game is cut into chunks of a few
// thousand prefixes, each followed by a question.
TEST(CoverageCount, AsksToGoOnBetweenSmallChunks) {
  int calls = 0;
  const auto count = coverage::count_by_prefixes(
      64, std::vector<Combination>{{1, 2, 3, 4, 5, 6}},
      [&] {
        ++calls;
        return true;
      },
      1);
  ASSERT_TRUE(count);
  EXPECT_GE(calls, 1770);  // one per pair a < b of first numbers with b <= 60
}

// An exception thrown by keep_going() to abandon the count (as a restart
// does) reaches the caller once every thread of the count has ended.
TEST(CoverageCount, AnExceptionToAbandonTheCountReachesTheCaller) {
  struct Abandon {};
  int calls = 0;
  EXPECT_THROW(coverage::count_by_lines(
                   300, all_sets_of_six(20),
                   [&]() -> bool {
                     if (++calls == 10) throw Abandon{};
                     return true;
                   },
                   4),
               Abandon);
}

TEST(BackgroundCoverage, CountsOnItsOwnThread) {
  std::mt19937 rng(11);
  const auto lines = random_system(rng, numbers_up_to(18), 1000, 3000);
  BackgroundCoverage background(18, lines);
  ASSERT_TRUE(testkit::wait_until([&] { return background.state() != BackgroundCoverage::State::counting; }));
  ASSERT_TRUE(background.ready());
  const auto expected = reference_count(18, lines);
  EXPECT_EQ(text(background.result().covered), text(expected.covered));
  EXPECT_EQ(text(background.result().total), text(expected.total));
}

// A long count (every line of thirty numbers in a game of 1000, each
// meeting tens of thousands of others: some ten minutes of processor
// time) ends with the object: the destructor stops it wherever it is, and
// it ends unfinished (its own thread, once the count has returned, sees it
// still counting), every thread of it gone. A destructor that does not
// stop it lets the count finish, or never returns; past the limit of a
// hung test that is a failure, told before the process ends (the object
// and its threads cannot be left to the next test).
TEST(BackgroundCoverage, DestructorStopsALongCount) {
  using State = BackgroundCoverage::State;
  std::atomic<const BackgroundCoverage*> object{nullptr};
  std::atomic<int> started{0}, alive{0};
  std::atomic<State> at_its_end{State::failed};
  const base::WorkerStarter start = [&](std::function<void()> work) {
    const bool own_thread = started++ == 0;
    ++alive;
    return base::start_worker([&, own_thread, work = std::move(work)] {
      work();
      if (own_thread) {
        EXPECT_TRUE(testkit::wait_until([&] { return object.load() != nullptr; }));
        at_its_end = object.load()->state();
      }
      --alive;
    });
  };
  auto background = std::make_unique<BackgroundCoverage>(1000, all_sets_of_six(30), start);
  object = background.get();
  std::atomic<bool> destroyed{false};
  std::thread ending([&] {
    background.reset();
    destroyed = true;
  });
  if (!testkit::wait_until([&] { return destroyed.load(); })) {
    ADD_FAILURE() << "the destructor did not stop the count";
    std::_Exit(1);
  }
  ending.join();
  EXPECT_EQ(at_its_end.load(), State::counting);
  EXPECT_EQ(alive.load(), 0);
}

// The count's own thread and the helpers of a long count all come from the
// starter it is given; they leave a core to the rest of the machine and run
// at the idle scheduling class, whatever the thread that made the count.
TEST(BackgroundCoverage, EveryThreadOfTheCountComesFromItsStarterAtTheLowestPriority) {
  const unsigned cores = std::thread::hardware_concurrency();
  if (cores < 3) GTEST_SKIP() << "fewer than three cores: no helpers";
  std::atomic<int> started{0}, running{0}, most_running{0}, not_idle{0};
  const base::WorkerStarter start = [&](std::function<void()> work) {
    ++started;
    return base::start_worker([&, work = std::move(work)] {
      const int now = ++running;
      for (int seen = most_running.load(); now > seen && !most_running.compare_exchange_weak(seen, now);) {
      }
      work();
      if (sched_getscheduler(0) != SCHED_IDLE) ++not_idle;
      --running;
    });
  };
  {
    BackgroundCoverage background(1000, all_sets_of_six(20), start);
    EXPECT_TRUE(testkit::wait_until([&] { return started.load() >= 2; }));
  }
  EXPECT_GE(started.load(), 2);
  EXPECT_LE(most_running.load(), static_cast<int>(cores) - 1);
  EXPECT_EQ(not_idle.load(), 0);
  EXPECT_EQ(sched_getscheduler(0), SCHED_OTHER);  // the caller keeps its own
}

// A count that cannot have its thread, or no memory for its tables, ends
// with the reason instead of counting for ever; the lines of both methods.
TEST(BackgroundCoverage, AFailedCountSaysWhy) {
  using State = BackgroundCoverage::State;
  struct Case {
    const char* what;
    base::WorkerStarter start;
    State state;
  } cases[] = {
      {"no thread", testkit::starter_without_thread(), State::no_thread},
      {"no memory for the thread", testkit::starter_without_memory_for_thread(), State::out_of_memory},
      {"no memory on the count's thread", testkit::starter_without_memory(), State::out_of_memory},
      {"no memory for tables of 4 KiB", testkit::starter_without_memory(4096), State::out_of_memory},
  };
  std::mt19937 rng(5);
  const auto lines18 = random_system(rng, numbers_up_to(18), 1000, 3000);
  const auto lines300 = random_system(rng, numbers_up_to(300), 5000, 6000);
  for (const Case& c : cases) {
    for (const auto& [game, lines] : {std::pair{18, &lines18}, std::pair{300, &lines300}}) {
      SCOPED_TRACE(std::string(c.what) + ", game " + std::to_string(game));
      BackgroundCoverage background(game, *lines, c.start);
      EXPECT_TRUE(testkit::wait_until([&] { return background.state() != State::counting; }));
      EXPECT_EQ(background.state(), c.state);
      EXPECT_FALSE(background.ready());
    }
  }
}

TEST(ShareText, RoundsDownToThreeDecimals) {
  const Count total49 = 13983816;
  const Count huge = six_number::binomial(32767, 6);
  struct Case {
    Count covered, total;
    const char* text;
  };
  const Case cases[] = {
      {0, 1, "0.000"},
      {1, 1, "100.000"},
      {1, 3, "33.333"},
      {2, 3, "66.666"},
      {1, 8, "12.500"},
      {1, 100000, "0.001"},
      {1, 100001, "0.000"},
      {99999, 100000, "99.999"},
      {total49 - 1, total49, "99.999"},  // one draw short is never 100
      {total49 * 99975 / 100000, total49, "99.974"},
      {(total49 * 99975 + 99999) / 100000, total49, "99.975"},
      {huge - 1, huge, "99.999"},
      {huge, huge, "100.000"},
      {huge / 2, huge, "49.999"},
      {huge / 1000, huge, "0.099"},
      {5, 0, ""},
      {5, 3, "100.000"},  // more than all is all
  };
  for (const Case& c : cases) {
    EXPECT_EQ(share_text(CoverageCount{c.covered, c.total}), c.text) << text(c.covered) << " of " << text(c.total);
  }
}

}  // namespace
}  // namespace tamber
