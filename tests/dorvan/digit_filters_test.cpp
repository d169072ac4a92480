#include "dorvan/digit_filters.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "dorvan/walk.h"
#include "reference/dorvan_filters.h"
#include "testkit/drawings_table.h"

namespace dorvan {
namespace {

using DrawingsFile = std::vector<testkit::Drawing<3>>;

// The three tables of one run, sized from the answers as the program sizes
// them: rows 1 to total_drawings, and the blocks of the two block counts.
struct FilterRun {
  FilterRun(const DrawingsFile& file, const FilterParameters& p)
      : parameters(p),
        drawings(testkit::drawings_table(file, std::max<int>(p.total_drawings, 0))),
        threes(testkit::block_table(file, 3, p.sync3_blocks)),
        twos(testkit::block_table(file, 2, p.sync2_blocks)),
        filters(p, drawings, threes, twos) {}

  std::vector<int> printed() const {
    std::vector<int> result;
    generate(
        filters, [&](int d1, int d2, int d3) { result.push_back(d1 * 100 + d2 * 10 + d3); }, [] {});
    return result;
  }
  bool passes(int combination) const {
    return filters.passes_digit_filters(combination / 100, combination / 10 % 10, combination % 10);
  }
  std::vector<int> reference_printed() const { return reference::plain_walk({parameters, drawings, threes, twos}); }

  FilterParameters parameters;
  drawings::DrawingsTable drawings;
  drawings::BlockTable threes;
  drawings::BlockTable twos;
  DigitFilters filters;
};

FilterParameters answers(std::int16_t total, std::int16_t front_back, std::int16_t vertical, std::int16_t no_repeat,
                         std::int16_t double_column, std::int16_t every_digit, std::int16_t sync3_blocks,
                         std::int16_t sync2_blocks) {
  return {total, front_back, vertical, no_repeat, double_column, every_digit, sync3_blocks, sync2_blocks};
}

// The file 1,2,3 / 4,5,6 / 7,8,9 and the counts each filter leaves of it.
struct CountCase {
  const char* name;
  FilterParameters parameters;
  int expected_count;
  std::vector<int> some_rejected;
  std::vector<int> some_printed;
  // Test listings show the case by its name.
  friend void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }
};

class ThreeDrawingsCount : public ::testing::TestWithParam<CountCase> {
 protected:
  const DrawingsFile file{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
};

TEST_P(ThreeDrawingsCount, PrintsTheExpectedCombinations) {
  const CountCase& c = GetParam();
  const FilterRun run(file, c.parameters);
  const std::vector<int> printed = run.printed();
  EXPECT_EQ(static_cast<int>(printed.size()), c.expected_count);
  EXPECT_EQ(printed, run.reference_printed());

  int passing = 0;
  for (int combination = 0; combination < 1000; ++combination) passing += run.passes(combination) ? 1 : 0;
  EXPECT_EQ(passing, c.expected_count);
  for (int combination : c.some_rejected) EXPECT_FALSE(run.passes(combination)) << combination;
  for (int combination : c.some_printed) EXPECT_TRUE(run.passes(combination)) << combination;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    DorvanFilters, ThreeDrawingsCount,
    ::testing::Values(
        CountCase{"AllOff", answers(0, 0, 0, 0, 0, 0, 0, 0), 1000, {}, {0, 123, 999}},
        // First digit not 1, second not 2, third not 3.
        CountCase{"Vertical", answers(1, 0, 1, 0, 0, 0, 0, 0), 729, {100, 20, 3, 123}, {231, 456}},
        // No 1, 2 or 3 anywhere.
        CountCase{"EveryDigit", answers(1, 0, 0, 0, 0, 1, 0, 0), 343, {401, 30, 2}, {456, 0, 999}},
        // The 27 combinations of the digits 1, 2, 3 only.
        CountCase{"NoRepeat", answers(1, 0, 0, 1, 0, 0, 0, 0), 973, {111, 321, 223}, {124, 456}},
        // All 1,2,x and all x,2,3.
        CountCase{"FrontBack", answers(1, 1, 0, 0, 0, 0, 0, 0), 981, {120, 129, 23, 923}, {213, 134}},
        CountCase{"DoubleColumn", answers(1, 0, 0, 0, 1, 0, 0, 0), 981, {120, 923}, {213, 103}},
        // Columns {1,4}, {2,5}, {3,6}: 40 + 40 - 8 overlapping.
        CountCase{"DoubleColumnTwoDrawings", answers(2, 0, 0, 0, 2, 0, 0, 0), 928, {153, 56, 426}, {163, 789}},
        // 12x, 45x, x23, x56 less 123 and 456 counted twice.
        CountCase{"FrontBackTwoDrawings", answers(2, 2, 0, 0, 0, 0, 0, 0), 962, {129, 450, 23, 956}, {153, 789}},
        CountCase{"StraightRepeat", answers(2, 0, 0, 0, 0, 0, 0, 0), 998, {123, 456}, {789, 124}},
        // First digit in 1,4,7, second in 2,5,8 and third in 3,6,9 together.
        CountCase{"OneBlockOfThree", answers(0, 0, 0, 0, 0, 0, 1, 0), 973, {729, 153, 123}, {213, 784}},
        CountCase{"OneBlockOfTwo", answers(0, 0, 0, 0, 0, 0, 0, 1), 992, {156, 423}, {789, 723}},
        // Depths of 0 or less turn their filters off.
        CountCase{"NegativeDepths", answers(3, -1, -5, -32768, -2, -1, 0, 0), 997, {123, 456, 789}, {124}},
        // A depth above total_drawings reaches only the loaded drawings.
        CountCase{"DepthAboveTotal", answers(1, 25, 0, 0, 0, 0, 0, 0), 981, {120, 923}, {450, 956}},
        CountCase{"EveryDepthAboveTotal", answers(1, 32767, 32767, 32767, 32767, 32767, 0, 0), 343, {1}, {456}}),
    [](const ::testing::TestParamInfo<CountCase>& info) { return std::string(info.param.name); });
// clang-format on

// Filter 3 compares sets: the drawing 1,1,2 rejects every combination made of
// the digits 1 and 2 only, whatever their order or repetition.
TEST(DorvanFilters, NoRepeatTreatsTheDrawingAsASet) {
  const FilterRun run({{1, 1, 2}}, answers(1, 0, 0, 1, 0, 0, 0, 0));
  for (int combination : {112, 211, 122, 111, 222, 121}) EXPECT_FALSE(run.passes(combination)) << combination;
  for (int combination : {123, 113, 12, 220}) EXPECT_TRUE(run.passes(combination)) << combination;
  EXPECT_EQ(run.printed().size(), 992u);
}

// A file may hold numbers that are no digit; they never equal a candidate's
// digit, in any filter.
TEST(DorvanFilters, NumbersOutsideZeroToNineMatchNoDigit) {
  const DrawingsFile file{{12, -1, 10}, {-300, 255, 32767}, {10, 11, -32768}, {16, 26, 36}};
  const FilterRun run(file, answers(4, 4, 4, 4, 4, 4, 1, 2));
  EXPECT_EQ(run.printed().size(), 1000u);

  // One digit and two non-digits: only the digit's own column counts.
  const FilterRun partly(DrawingsFile{{1, 15, -7}}, answers(1, 0, 1, 0, 0, 0, 0, 0));
  EXPECT_EQ(partly.printed().size(), 900u);
  EXPECT_FALSE(partly.passes(199));
  EXPECT_TRUE(partly.passes(215));
}

// The synchronism filters use every block of their tables.
TEST(DorvanFilters, BlockFiltersUseTheBlocksOfTheirTables) {
  const DrawingsFile file{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {0, 0, 0}, {1, 1, 1}, {2, 2, 2}};
  const drawings::DrawingsTable no_drawings(3, 0);
  const drawings::BlockTable threes = testkit::block_table(file, 3, 2);
  const drawings::BlockTable twos = testkit::block_table(file, 2, 3);
  const drawings::BlockTable none3(3, 0), none2(2, 0);
  const FilterParameters off{};

  // Block 2 of threes is 000 / 111 / 222: columns {0,1,2} each, 27 more.
  const DigitFilters by_threes(off, no_drawings, threes, none2);
  // Blocks of twos: {1,4}{2,5}{3,6}; {7,0}{8,0}{9,0}; {1,2} each column.
  const DigitFilters by_twos(off, no_drawings, none3, twos);
  int printed_threes = 0, printed_twos = 0;
  for (int c = 0; c < 1000; ++c) {
    printed_threes += by_threes.passes_digit_filters(c / 100, c / 10 % 10, c % 10) ? 1 : 0;
    printed_twos += by_twos.passes_digit_filters(c / 100, c / 10 % 10, c % 10) ? 1 : 0;
  }
  EXPECT_EQ(printed_threes, 1000 - 27 - 27);
  EXPECT_EQ(printed_twos, 1000 - 8 - 8 - 8);
  EXPECT_FALSE(by_threes.passes_digit_filters(2, 0, 1));
  EXPECT_FALSE(by_twos.passes_digit_filters(7, 8, 0));
  EXPECT_TRUE(by_twos.passes_digit_filters(7, 8, 3));
}

// The loaded rows bound every depth, also when the table is smaller than the
// answer says.
TEST(DorvanFilters, ShortTableLimitsTheDepths) {
  const DrawingsFile file{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
  const drawings::DrawingsTable table = testkit::drawings_table(file, 3);
  const drawings::BlockTable none3(3, 0), none2(2, 0);
  const DigitFilters wide(answers(40, 40, 0, 0, 0, 0, 0, 0), table, none3, none2);
  const DigitFilters exact(answers(3, 3, 0, 0, 0, 0, 0, 0), table, none3, none2);
  // And total_drawings bounds the depths in a table with more rows.
  const drawings::DrawingsTable one_row = testkit::drawings_table(file, 1);
  const DigitFilters deep(answers(1, 3, 3, 3, 3, 0, 0, 0), table, none3, none2);
  const DigitFilters shallow(answers(1, 1, 1, 1, 1, 0, 0, 0), one_row, none3, none2);
  for (int c = 0; c < 1000; ++c) {
    const int d1 = c / 100, d2 = c / 10 % 10, d3 = c % 10;
    EXPECT_EQ(wide.passes_digit_filters(d1, d2, d3), exact.passes_digit_filters(d1, d2, d3)) << c;
    EXPECT_EQ(deep.passes_digit_filters(d1, d2, d3), shallow.passes_digit_filters(d1, d2, d3)) << c;
  }
}

// How far a rejection at the third digit reaches: a front pair or the first
// double-column alternative drops the rest of the (d1, d2) group, but only
// when it is the first rejecting test in the evaluation order.
struct ReachCase {
  const char* name;
  DrawingsFile file;
  FilterParameters parameters;
  int combination;
  Verdict expected;
  // Test listings show the case by its name.
  friend void PrintTo(const ReachCase& c, std::ostream* os) { *os << c.name; }
};

class ThirdDigitReach : public ::testing::TestWithParam<ReachCase> {};

TEST_P(ThirdDigitReach, FollowsTheEvaluationOrder) {
  const ReachCase& c = GetParam();
  const FilterRun run(c.file, c.parameters);
  EXPECT_EQ(run.filters.judge_third_digit(c.combination / 100, c.combination / 10 % 10, c.combination % 10),
            c.expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    DorvanFilters, ThirdDigitReach,
    ::testing::Values(
        // Drawing 1 back pair 5,6 comes before drawing 2 front pair 4,5.
        ReachCase{"BackPairOfEarlierDrawing", {{9, 5, 6}, {4, 5, 0}}, answers(2, 2, 0, 0, 0, 0, 0, 0), 456,
                  Verdict::reject},
        ReachCase{"FrontPairWithoutBackPair", {{9, 5, 6}, {4, 5, 0}}, answers(2, 2, 0, 0, 0, 0, 0, 0), 457,
                  Verdict::reject_group},
        // Within one drawing the front pair is tested first.
        ReachCase{"FrontPairOfTheSameDrawing", {{4, 5, 6}}, answers(1, 1, 0, 0, 0, 0, 0, 0), 456,
                  Verdict::reject_group},
        ReachCase{"FrontPairOfEarlierDrawing", {{4, 5, 0}, {9, 5, 6}}, answers(2, 2, 0, 0, 0, 0, 0, 0), 456,
                  Verdict::reject_group},
        // Filters 1 to 3 come before filter 4.
        ReachCase{"NoRepeatBeforeFrontPair", {{4, 5, 6}}, answers(1, 1, 0, 1, 0, 0, 0, 0), 456, Verdict::reject},
        ReachCase{"FrontPairAfterNoRepeat", {{4, 5, 6}}, answers(1, 1, 0, 1, 0, 0, 0, 0), 457,
                  Verdict::reject_group},
        // The straight repeat comes before the double column.
        ReachCase{"StraightBeforeDoubleColumn", {{4, 5, 6}}, answers(1, 0, 0, 0, 1, 0, 0, 0), 456, Verdict::reject},
        ReachCase{"DoubleColumnFirstAlternative", {{4, 5, 6}}, answers(1, 0, 0, 0, 1, 0, 0, 0), 450,
                  Verdict::reject_group},
        ReachCase{"DoubleColumnFromTwoDrawings", {{4, 0, 0}, {0, 5, 0}}, answers(2, 0, 0, 0, 2, 0, 0, 0), 457,
                  Verdict::reject_group},
        ReachCase{"DoubleColumnSecondAlternative", {{4, 5, 6}}, answers(1, 0, 0, 0, 1, 0, 0, 0), 956,
                  Verdict::reject},
        ReachCase{"Synchronism", {{4, 0, 0}, {0, 5, 0}, {0, 0, 6}}, answers(0, 0, 0, 0, 0, 0, 1, 0), 456,
                  Verdict::reject},
        ReachCase{"Accepted", {{4, 5, 6}}, answers(1, 1, 0, 0, 1, 0, 0, 0), 465, Verdict::accept}),
    [](const ::testing::TestParamInfo<ReachCase>& info) { return std::string(info.param.name); });
// clang-format on

}  // namespace
}  // namespace dorvan
