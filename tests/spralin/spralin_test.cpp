#include "spralin/spralin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <sstream>

#include "spralin/count.h"
#include "spralin/sampling.h"
#include "testkit/plain_output.h"
#include "testkit/program_scenario.h"
#include "testkit/state_before.h"

namespace {

using console::KeyEvent;
using namespace testkit;  // the test platform, scenarios and their screens

// ---------------------------------------------------------------- the count

TEST(SpralinCount, FollowsTheProductsInTheirOrder) {
  // clang-format off
  struct Case {
    std::int16_t game, size;
    const char* text;
  } cases[] = {
      {5, 2, " 10 "},
      {49, 6, " 13983816 "},
      {7, 7, " 1 "},    // equal sizes
      {3, 5, " 0 "},    // a combination larger than the game
      {170, 171, " 0 "},  // 171! leaves the double range; the factor 0 stays
      {10, 0, " 1 "},   // no numbers at all
      {0, 0, " 1 "},
      {6, -4, " 1 "},   // both loops empty
      {-3, 2, " 6 "},   // (-4) * (-3) / 2
      {56, 20, " 785613562163430 "},
      {60, 30, " 1.182645815648614D+17 "},  // from 10^16 on: the "D" form
      {80, 20, " 3.535316142212174D+18 "},  // the products lose low digits
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.game) + " taken " + std::to_string(c.size));
    EXPECT_EQ(spralin::count_text(spralin::combination_count(c.game, c.size)), c.text);
  }
}

TEST(SpralinCount, ProductsBeyondTheDoubleRange) {
  // 200 taken 180: both products overflow, the true count is C(200, 20).
  const auto big = spralin::combination_count(200, 180);
  EXPECT_FALSE(big.beyond_range);
  EXPECT_NEAR(big.value / 1.6135877879673501e27, 1.0, 1e-12);
  // A factor 0 among the falling product: the count is 0, even when the
  // negative factors before it overflow.
  EXPECT_EQ(spralin::combination_count(5, 300).value, 0.0);
  // All factors negative: (-1)^k C(k - n - 1, k).
  const auto negative = spralin::combination_count(-10, 171);
  EXPECT_FALSE(negative.beyond_range);
  EXPECT_LT(negative.value, 0.0);
  // Far beyond the double range.
  const auto huge = spralin::combination_count(32767, 16000);
  EXPECT_TRUE(huge.beyond_range);
  EXPECT_EQ(spralin::count_text(huge), " MORE THAN 1D+308 ");
  // Every answer ends the counting loops.
  EXPECT_TRUE(spralin::combination_count(32767, 32767).value == 1.0);
  EXPECT_EQ(spralin::combination_count(-32768, 32767).beyond_range, true);
}

// ---------------------------------------------------------------- the sampling

// The sampling written out literally: a 24-bit state, the re-seed from the
// seconds as a double, one draw per number, taken when strictly below the
// ratio.
struct ReferenceSampler {
  std::uint32_t s = 327680;
  double next() {
    s = static_cast<std::uint32_t>((static_cast<std::uint64_t>(s) * 16598013 + 12820163) % 16777216);
    return s / 16777216.0;
  }
  void reseed(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    const std::uint32_t high = static_cast<std::uint32_t>(bits >> 48) & 0xFFFF;
    const std::uint32_t next = static_cast<std::uint32_t>(bits >> 32) & 0xFFFF;
    s = (s % 256) + 256 * (high ^ next);
  }
  std::vector<int> combination(int game_size, int combination_size) {
    std::vector<int> taken;
    int still_needed = combination_size, still_left = game_size;
    for (int current = 1; current <= game_size; ++current) {
      const double ratio = static_cast<double>(still_needed) / still_left;
      if (next() < ratio) {
        taken.push_back(current);
        still_needed = still_needed - 1;
      }
      still_left = still_left - 1;
    }
    return taken;
  }
};

TEST(SpralinSampling, EqualsTheStraightforwardSampling) {
  const std::pair<int, int> formats[] = {{5, 2},  {49, 6},  {80, 20}, {7, 7}, {6, 9},
                                         {10, 0}, {12, -3}, {0, 4},   {1, 1}, {300, 150}};
  for (const auto& [game, size] : formats) {
    base::RandomSource fast;
    ReferenceSampler plain;
    float seconds = 45296.78f;
    for (int pass = 0; pass < 500; ++pass) {
      if (pass % 3 == 0) seconds += 0.01f;  // a few passes share one clock tick
      fast.reseed(seconds);
      plain.reseed(seconds);
      std::vector<int> taken;
      spralin::draw_combination(
          fast, static_cast<std::int16_t>(game), static_cast<std::int16_t>(size), [&](int n) { taken.push_back(n); },
          [] {});
      ASSERT_EQ(taken, plain.combination(game, size)) << game << "/" << size << " pass " << pass;
      if (size >= 0 && size <= game) {
        ASSERT_EQ(static_cast<int>(taken.size()), size);
      }
      if (size > game) {
        ASSERT_EQ(static_cast<int>(taken.size()), game);
      }
    }
    EXPECT_EQ(fast.state(), plain.s);
  }
}

// The one state of the source whose draw equals the ratio: r = 1/2 for the
// first of two numbers of which one is wanted, and r = 0 for a number of
// which none is wanted. A draw equal to the ratio is not below it: the
// number is not taken.
TEST(SpralinSampling, ADrawEqualToTheRatioTakesNothing) {
  // clang-format off
  struct Case {
    std::uint32_t state;  // that the first draw comes from
    std::int16_t game, size;
    std::vector<int> taken;
  } cases[] = {
      {1u << 23, 2, 1, {2}},
      {0, 1, 0, {}},
      {0, 1, 1, {1}},
      {1u << 22, 4, 1, {2}},  // r = 1/4, then 0.014: the second number
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.size) + " of " + std::to_string(c.game) + " from " + std::to_string(c.state));
    base::RandomSource random;
    random.set_state(state_before(c.state));
    std::vector<int> taken;
    spralin::draw_combination(
        random, c.game, c.size, [&](int n) { taken.push_back(n); }, [] {});
    EXPECT_EQ(taken, c.taken);
  }
}

// ---------------------------------------------------------------- the program

class SpralinProgram : public ::testing::Test, protected ProgramScenario {
 protected:
  SpralinProgram() : ProgramScenario("SPRALIN", spralin::run) {}
};

// Printer echo from the first key on captures every printed line.
ScriptedKeyboard& with_echo(TestPlatform& test) {
  return test.keyboard.press(KeyEvent::of(KeyEvent::Kind::printer_echo));
}

std::vector<std::vector<int>> combinations_in(const std::string& printed, std::size_t skip_lines) {
  std::vector<std::vector<int>> result;
  std::istringstream lines(printed);
  std::string line;
  for (std::size_t i = 0; std::getline(lines, line); ++i) {
    if (i < skip_lines) continue;
    // The run-again box is echoed onto the line that F10 cut short.
    if (line.find_first_not_of("0123456789 ") != std::string::npos) break;
    std::istringstream numbers(line);
    std::vector<int> combination;
    for (int n; numbers >> n;) combination.push_back(n);
    result.push_back(combination);
  }
  return result;
}

TEST_F(SpralinProgram, OpeningHelpQuestionsAndCountScreen) {
  test.keyboard.type("5\r2\r");  // then the key pause waits: the script ends
  const Outcome out = run();
  EXPECT_FALSE(out.status);
  ASSERT_EQ(test.speaker.tunes.size(), 1u);      // the opening tune, both strings
  EXPECT_EQ(test.speaker.tunes[0].size(), 12u);  // 4 rests and 8 notes
  EXPECT_EQ(out.row(1), "");
  EXPECT_EQ(
      out.row(2), "╔" + std::string() + [] {
        std::string s;
        for (int i = 0; i < 78; ++i) s += "═";
        return s + "╗";
      }());
  EXPECT_EQ(out.row(3),
            "║    TOTAL COMBINATIONS OF  5  TAKEN  2  AT A TIME IS :  10" + std::string(80 - 2 - 58, ' ') + "║");
  EXPECT_EQ(out.attribute(3, 5), console::reverse_colours);
  EXPECT_EQ(out.attribute(3, 4), console::normal_colours);
  EXPECT_EQ(out.row(4).substr(0, 3), "╚");
  EXPECT_EQ(out.row(5), "");
  EXPECT_EQ(out.row(7), "          Press any key to proceed...");
  EXPECT_EQ(out.screen.row(), 9);
}

TEST_F(SpralinProgram, HelpTextInsideTheFrame) {
  const Outcome out = run();
  EXPECT_EQ(out.row(4), framed_row(5, "THIS PROGRAM ACCOMODATES ANY LOTTO FORMAT, SUCH AS:"));
  EXPECT_EQ(out.row(5), framed_row(5, "4/35, 5/40, 6/40, 6/44, 6/48, 6/49, 7/80, 10/70, 10/80, ETC., ETC."));
  EXPECT_EQ(out.row(7), framed_row(5, "PRESSING FUNCTION KEY <F10> LETS YOU RUN THE PROGRAM AGAIN "));
  EXPECT_EQ(out.row(8), framed_row(5, "AND SWITCH TO DIFFERENT LOTTO FORMATS."));
  EXPECT_EQ(out.row(9), framed_row(2, ""));
  EXPECT_EQ(out.row(10), framed_row(5, "HOW MANY NUMBERS HAS YOUR LOTTO GAME...."));
  EXPECT_EQ(out.row(11), framed_row(5, "(35, 39, 40, 44, 45, 48, 49, 52, 54, 70, 80 ETC.) : ? "));
  EXPECT_EQ(out.row(23).substr(0, 3), "╚");
}

TEST_F(SpralinProgram, CombinationsEqualTheStraightforwardSamplingForAFixedClock) {
  with_echo(test).type("49\r6\r").type("x").f10_when(test.lines_printed(30)).type("n");
  const Outcome out = run();
  ASSERT_EQ(out.status, 0);
  // Printed from the first entry on: "? 49", the second question (2 lines),
  // the count screen (9 lines), then the combinations; the last one may be
  // cut short by F10.
  auto combinations = combinations_in(test.printer.printed, 12);
  ASSERT_GT(combinations.size(), 20u);
  ReferenceSampler plain;
  for (const auto& combination : combinations) {
    plain.reseed(static_cast<float>(test.clock.seconds));
    ASSERT_EQ(combination, plain.combination(49, 6));
  }
}

TEST_F(SpralinProgram, F10OpensTheWideBoxOnRows21To23WithoutScrolling) {
  test.keyboard.type("5\r2\r").type("x").f10_when(test.lines_printed(5)).type("n");
  const Outcome out = run();
  ASSERT_EQ(out.status, 0);
  EXPECT_EQ(out.row(3).find("║    TOTAL COMBINATIONS OF  5"), 0u);  // nothing scrolled
  EXPECT_EQ(out.row(9).size() > 0, true);
  EXPECT_EQ(out.row(21).substr(0, 9), std::string(9, ' '));
  EXPECT_EQ(out.row(21).substr(9, 3), "╔");
  EXPECT_EQ(out.row(22), std::string(9, ' ') + "║       RUN THE PROGRAM FOR ANOTHER SET OF NUMBERS (Yes/No) ?║");
  EXPECT_EQ(out.attribute(22, 11), console::reverse_colours);
  EXPECT_EQ(out.attribute(22, 71), console::normal_colours);
  EXPECT_EQ(out.row(23).substr(9, 3), "╚");
  EXPECT_EQ(out.row(24), "");
}

TEST_F(SpralinProgram, YesShowsOnlyTheTwoQuestions) {
  test.keyboard.type("5\r2\r").type("x").f10_when(test.lines_printed(5)).type("y");
  const Outcome out = run();
  EXPECT_FALSE(out.status);  // waits for the first answer again
  for (int row = 1; row <= 24; ++row) {
    if (row == 10) {
      EXPECT_EQ(out.row(row), "    HOW MANY NUMBERS HAS YOUR LOTTO GAME....");
    } else if (row == 11) {
      EXPECT_EQ(out.row(row), "    (35, 39, 40, 44, 45, 48, 49, 52, 54, 70, 80 ETC.) : ?");
    } else {
      EXPECT_EQ(out.row(row), "") << "row " << row;
    }
  }
}

TEST_F(SpralinProgram, NoEndsWithTheScreenUnchangedAndWrongKeysRedrawTheBox) {
  test.keyboard.type("5\r2\r").type("x").f10_when(test.lines_printed(5)).type("q");
  const Outcome at_box = run();
  TestPlatform again;
  again.keyboard.type("5\r2\r").type("x").f10_when(again.lines_printed(5)).type("qn");
  const Outcome ended = run(again);
  ASSERT_EQ(ended.status, 0);
  EXPECT_EQ(ended.rows(), at_box.rows());
  // The wrong key played the second music string (F, F, F, D).
  ASSERT_EQ(again.speaker.tunes.size(), 2u);
  EXPECT_NEAR(again.speaker.tunes[1][2].frequency, 349.23, 0.01);
}

TEST_F(SpralinProgram, LongCombinationsContinueWithoutSplittingNumbers) {
  with_echo(test).type("80\r27\r").type("x").f10_when(test.lines_printed(12)).type("n");
  const Outcome out = run();
  ASSERT_EQ(out.status, 0);
  // 27 numbers of up to 4 characters: no number is split over two rows.
  for (int row = 9; row <= 20; ++row) {
    const std::string text = out.screen.row_text(row);
    EXPECT_TRUE(text.back() == ' ' || text[78] == ' ') << row;
  }
}

TEST_F(SpralinProgram, ExponentCountGetsARowOfItsOwn) {
  test.keyboard.type("60\r30\r");
  const Outcome out = run();
  EXPECT_EQ(out.row(3),
            "║    TOTAL COMBINATIONS OF  60  TAKEN  30  AT A TIME IS :" + std::string(80 - 2 - 56, ' ') + "║");
  EXPECT_EQ(out.row(4), "║    1.182645815648614D+17" + std::string(80 - 2 - 25, ' ') + "║");
  EXPECT_EQ(out.row(5).substr(0, 3), "╚");
  EXPECT_EQ(out.row(8), "          Press any key to proceed...");
  EXPECT_EQ(out.screen.row(), 10);
}

TEST_F(SpralinProgram, EmptyAnswersAndZeroGameGiveEmptyLines) {
  with_echo(test).type("\r\r").type("x").f10_when(test.lines_printed(5)).type("n");
  const Outcome out = run();
  ASSERT_EQ(out.status, 0);
  EXPECT_NE(out.row(3).find("TOTAL COMBINATIONS OF  0  TAKEN  0  AT A TIME IS :  1"), std::string::npos) << out.row(3);
  const auto combinations = combinations_in(test.printer.printed, 12);
  ASSERT_GT(combinations.size(), 3u);
  for (const auto& c : combinations) EXPECT_TRUE(c.empty());
}

// Plain mode: a combination of no numbers is an empty line of the output,
// so that a reader such as head gets its lines and closes the pipe.
TEST_F(SpralinProgram, PlainModeWritesCombinationsOfNoNumbersAsEmptyLines) {
  // clang-format off
  struct Case {
    const char* what;
    const char* answers;
  } cases[] = {
      {"none in a combination", "49\r0\r\r"},
      {"fewer than none", "10\r-3\r\r"},
      {"a game of 0", "0\r6\r\r"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestPlatform plain;
    PlainOutput out(40);
    out.attach(plain);
    plain.keyboard.type(c.answers);
    plain.keyboard.idle_limit = 100'000;  // a run that writes nothing ends here
    const Outcome result = run(plain);
    EXPECT_EQ(result.status, 141);
    const auto press = std::find(out.lines.begin(), out.lines.end(), "          Press any key to proceed...\n");
    ASSERT_NE(press, out.lines.end());
    EXPECT_EQ(std::count(press + 1, out.lines.end(), "\n"), out.lines.end() - press - 1);
    EXPECT_GE(out.lines.end() - press - 1, 20);
  }
}

}  // namespace
