#include "dorvan/walk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "console/console.h"
#include "reference/dorvan_filters.h"
#include "testkit/drawings_table.h"

namespace dorvan {
namespace {

using DrawingsFile = std::vector<testkit::Drawing<3>>;

// What a walk did, in order: every poll as -1, every accepted combination as
// 100 d1 + 10 d2 + d3.
std::vector<int> walk_events(const DigitFilters& filters, int throw_at_poll = 0) {
  std::vector<int> events;
  int polls = 0;
  generate(
      filters, [&](int d1, int d2, int d3) { events.push_back(d1 * 100 + d2 * 10 + d3); },
      [&] {
        events.push_back(-1);
        if (++polls == throw_at_poll) throw console::Restart{};
      });
  return events;
}

std::vector<int> accepted_of(const std::vector<int>& events) {
  std::vector<int> accepted;
  std::copy_if(events.begin(), events.end(), std::back_inserter(accepted), [](int e) { return e >= 0; });
  return accepted;
}

TEST(DorvanWalk, AllFiltersOffGivesEveryCombinationInAscendingOrder) {
  const drawings::DrawingsTable drawings(3, 0);
  const drawings::BlockTable threes(3, 0), twos(2, 0);
  const DigitFilters filters(FilterParameters{}, drawings, threes, twos);
  const std::vector<int> events = walk_events(filters);

  std::vector<int> all(1000);
  for (int c = 0; c < 1000; ++c) all[static_cast<std::size_t>(c)] = c;
  EXPECT_EQ(accepted_of(events), all);
  // A poll before each of the 10 first digits, 100 second and 1000 third.
  EXPECT_EQ(std::count(events.begin(), events.end(), -1), 1110);
  // The poll of a candidate comes before it is accepted.
  EXPECT_EQ(events[0], -1);
  EXPECT_EQ(events[1], -1);
  EXPECT_EQ(events[2], -1);
  EXPECT_EQ(events[3], 0);
}

TEST(DorvanWalk, PrefixRejectionsSkipWholeGroups) {
  // Verticality on drawing 1 drops the first digit 7 and the second digit 7
  // at their own levels and the third digit 0 one by one; the front pair 3,4
  // of drawing 2 drops the (3, 4) group at its first third digit that gets
  // that far, 1.
  const DrawingsFile file{{7, 7, 0}, {3, 4, 9}};
  const drawings::DrawingsTable drawings = testkit::drawings_table(file, 2);
  const drawings::BlockTable threes(3, 0), twos(2, 0);
  FilterParameters p;
  p.total_drawings = 2;
  p.vertical_depth = 1;
  p.front_back_depth = 2;
  const DigitFilters filters(p, drawings, threes, twos);
  const std::vector<int> events = walk_events(filters);
  const std::vector<int> printed = accepted_of(events);

  // 10 first digits, 9 x 10 second digits, 9 x 9 x 10 third digits less the
  // 8 skipped of the (3, 4) group.
  EXPECT_EQ(std::count(events.begin(), events.end(), -1), 10 + 90 + 810 - 8);
  // No 7 first or second, no 0 third, no 3,4,x, no x,4,9.
  EXPECT_EQ(printed.size(), 729u - 9u - 8u);
  EXPECT_EQ(printed, reference::plain_walk({p, drawings, threes, twos}));
}

// A Restart thrown by the poll ends the walk at once: what happened before
// is the same as in a full walk, nothing happens after.
class DorvanWalkRestart : public ::testing::TestWithParam<int> {};

TEST_P(DorvanWalkRestart, AbandonsTheWalkAtThatPoll) {
  const DrawingsFile file{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
  const drawings::DrawingsTable drawings = testkit::drawings_table(file, 3);
  const drawings::BlockTable threes(3, 0), twos(2, 0);
  FilterParameters p;
  p.total_drawings = 3;
  p.front_back_depth = 2;
  p.vertical_depth = 1;
  const DigitFilters filters(p, drawings, threes, twos);
  const std::vector<int> full = walk_events(filters);
  const int throw_at = GetParam() > 0 ? GetParam() : static_cast<int>(std::count(full.begin(), full.end(), -1));

  std::vector<int> events;
  int polls = 0;
  EXPECT_THROW(generate(
                   filters, [&](int d1, int d2, int d3) { events.push_back(d1 * 100 + d2 * 10 + d3); },
                   [&] {
                     events.push_back(-1);
                     if (++polls == throw_at) throw console::Restart{};
                   }),
               console::Restart);
  EXPECT_EQ(polls, throw_at);
  ASSERT_LE(events.size(), full.size());
  EXPECT_EQ(events, std::vector<int>(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(events.size())));
  EXPECT_EQ(events.back(), -1);
}

// The first poll, one inside the walk, and the very last one (0 stands for it).
INSTANTIATE_TEST_SUITE_P(DorvanWalk, DorvanWalkRestart, ::testing::Values(1, 2, 3, 4, 250, 0));

// Random drawings files and answers: the walk prints exactly what the plain
// conditions print, and polls exactly as often as the evaluation schedule with
// linear scans does.
struct RandomRun {
  DrawingsFile file;
  FilterParameters parameters;
};

std::int16_t random_depth(std::mt19937& rng, int total) {
  switch (std::uniform_int_distribution<int>(0, 7)(rng)) {
    case 0:
    case 1: return 0;
    case 2:
    case 3: return static_cast<std::int16_t>(std::uniform_int_distribution<int>(1, 4)(rng));
    case 4: return static_cast<std::int16_t>(std::uniform_int_distribution<int>(1, std::max(total, 1))(rng));
    case 5: return static_cast<std::int16_t>(std::uniform_int_distribution<int>(total, total + 30)(rng));
    case 6: return static_cast<std::int16_t>(std::uniform_int_distribution<int>(-40, -1)(rng));
    default: return std::uniform_int_distribution<int>(0, 1)(rng) ? std::int16_t{32767} : std::int16_t{-32768};
  }
}

RandomRun random_run(std::mt19937& rng) {
  RandomRun run;
  // Mostly short files; some of a realistic length.
  const int size = std::uniform_int_distribution<int>(0, 9)(rng) == 0 ? std::uniform_int_distribution<int>(50, 400)(rng)
                                                                      : std::uniform_int_distribution<int>(0, 30)(rng);
  // Few distinct digits make the filters fire often.
  std::vector<std::int16_t> pool(10);
  for (std::int16_t d = 0; d <= 9; ++d) pool[static_cast<std::size_t>(d)] = d;
  std::shuffle(pool.begin(), pool.end(), rng);
  pool.resize(static_cast<std::size_t>(std::uniform_int_distribution<int>(1, 10)(rng)));
  const bool odd_numbers = std::uniform_int_distribution<int>(0, 7)(rng) == 0;
  const std::vector<std::int16_t> odd{-1, 10, 12, 99, -32768, 32767};
  for (int i = 0; i < size; ++i) {
    testkit::Drawing<3> drawing{};
    for (std::int16_t& digit : drawing) {
      if (odd_numbers && std::uniform_int_distribution<int>(0, 9)(rng) == 0) {
        digit = odd[std::uniform_int_distribution<std::size_t>(0, odd.size() - 1)(rng)];
      } else {
        digit = pool[std::uniform_int_distribution<std::size_t>(0, pool.size() - 1)(rng)];
      }
    }
    run.file.push_back(drawing);
  }
  FilterParameters& p = run.parameters;
  // A negative total cannot be allocated in the program; 0 to the file size.
  p.total_drawings = static_cast<std::int16_t>(std::uniform_int_distribution<int>(0, size)(rng));
  p.front_back_depth = random_depth(rng, p.total_drawings);
  p.vertical_depth = random_depth(rng, p.total_drawings);
  p.no_repeat_depth = random_depth(rng, p.total_drawings);
  p.double_column_depth = random_depth(rng, p.total_drawings);
  p.every_digit_depth = random_depth(rng, p.total_drawings);
  const auto blocks = [&](int block_size) {
    if (std::uniform_int_distribution<int>(0, 2)(rng) == 0) return std::int16_t{0};
    const int most = size / block_size;
    const int small = std::min(most, 3);
    return static_cast<std::int16_t>(
        std::uniform_int_distribution<int>(0, std::uniform_int_distribution<int>(0, 1)(rng) ? small : most)(rng));
  };
  p.sync3_blocks = blocks(3);
  p.sync2_blocks = blocks(2);
  return run;
}

std::string describe(const RandomRun& run) {
  const FilterParameters& p = run.parameters;
  std::string text = "total " + std::to_string(p.total_drawings) + ", front/back " +
                     std::to_string(p.front_back_depth) + ", vertical " + std::to_string(p.vertical_depth) +
                     ", no-repeat " + std::to_string(p.no_repeat_depth) + ", double column " +
                     std::to_string(p.double_column_depth) + ", every digit " + std::to_string(p.every_digit_depth) +
                     ", blocks " + std::to_string(p.sync3_blocks) + "/" + std::to_string(p.sync2_blocks) +
                     ", drawings:";
  for (const testkit::Drawing<3>& d : run.file) {
    text += " " + std::to_string(d[0]) + "," + std::to_string(d[1]) + "," + std::to_string(d[2]);
  }
  return text;
}

TEST(DorvanWalk, PrintsWhatThePlainConditionsPrint) {
  std::mt19937 rng(20240611);
  int runs_with_output = 0, runs_filtered = 0;
  for (int n = 0; n < 3000; ++n) {
    const RandomRun run = random_run(rng);
    const FilterParameters& p = run.parameters;
    const drawings::DrawingsTable drawings = testkit::drawings_table(run.file, p.total_drawings);
    const drawings::BlockTable threes = testkit::block_table(run.file, 3, p.sync3_blocks);
    const drawings::BlockTable twos = testkit::block_table(run.file, 2, p.sync2_blocks);
    const DigitFilters filters(p, drawings, threes, twos);
    const reference::Tables tables{p, drawings, threes, twos};

    std::vector<int> printed;
    long polls = 0;
    generate(
        filters, [&](int d1, int d2, int d3) { printed.push_back(d1 * 100 + d2 * 10 + d3); }, [&] { ++polls; });
    long reference_polls = 0;
    const std::vector<int> scheduled = reference::scheduled_walk(tables, [&] { ++reference_polls; });

    ASSERT_EQ(printed, reference::plain_walk(tables)) << describe(run);
    ASSERT_EQ(scheduled, printed) << describe(run);
    ASSERT_EQ(polls, reference_polls) << describe(run);
    for (int c = 0; c < 1000; ++c) {
      const bool listed = std::binary_search(printed.begin(), printed.end(), c);
      ASSERT_EQ(filters.passes_digit_filters(c / 100, c / 10 % 10, c % 10), listed) << c << " in " << describe(run);
    }
    runs_with_output += printed.empty() ? 0 : 1;
    runs_filtered += printed.size() < 1000 ? 1 : 0;
  }
  // The random answers cover both ends: some runs print nothing, most print
  // something, and most are filtered.
  EXPECT_GT(runs_with_output, 1500);
  EXPECT_LT(runs_with_output, 3000);
  EXPECT_GT(runs_filtered, 2000);
}

}  // namespace
}  // namespace dorvan
