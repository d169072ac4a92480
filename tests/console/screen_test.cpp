/*
 * Drives a Screen of 80 columns and 25 rows through short steps and reads back its rows, cells,
 * cursor and counters. The rule behind many of the cases is the pending cursor: a character
 * written in column 80 leaves the cursor there, and the move to the next row waits for the next
 * character. A line end takes that waiting move as its own, so a full row adds no empty one.
 * Leaving row 24 downwards scrolls rows 1 to 24, while row 25 stays as it is. A table of cases
 * checks the cursor, a fixture with labelled rows checks scrolling, and single tests cover
 * colours, the version and scroll counters and the observers.
 */
#include "console/screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace console {
namespace {

// A row's text without the blanks at its end.
std::string trimmed_row(const Screen& screen, int row) {
  std::string text = screen.row_text(row);
  // For a row of blanks find_last_not_of returns npos, and npos + 1 wraps to 0, so the whole text
  // is erased and the result is empty.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// One script for a new screen and the cursor it must leave. Row and column alone do not settle the
// state: in column 80 the cursor may be waiting after a character there (pending) or merely stand
// before a free cell, as after "ab" written from column 78.
struct CursorCase {
  const char* name;
  std::function<void(Screen&)> steps;
  int row;
  int column;
  bool pending;
  // Test listings show the case by its name.
  friend void PrintTo(const CursorCase& c, std::ostream* os) { *os << c.name; }
};

class ScreenCursorTest : public ::testing::TestWithParam<CursorCase> {};

// Each case starts from a new screen, so steps without a locate begin in row 1, column 1. For
// example, " 12 " put as a number at column 78 finds three columns for its four characters, moves
// as a whole to row 2 and ends in column 5; from column 77 it just fits and leaves the cursor
// pending.
TEST_P(ScreenCursorTest, CursorEndsWhereTheRulesSay) {
  const CursorCase& c = GetParam();
  Screen screen;
  c.steps(screen);
  EXPECT_EQ(screen.row(), c.row);
  EXPECT_EQ(screen.column(), c.column);
  EXPECT_EQ(screen.pending(), c.pending);
}

// Exactly one full row: written from column 1 it ends in column 80 with the cursor pending.
const std::string eighty(80, 'x');

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    ScreenRules, ScreenCursorTest,
    ::testing::Values(
        CursorCase{"CharacterInColumn80LeavesCursorPending",
                   [](Screen& s) { s.locate(5, 80); s.put_char('a'); }, 5, 80, true},
        CursorCase{"EightyCharactersLeaveCursorPending",
                   [](Screen& s) { s.put_text(eighty); }, 1, 80, true},
        CursorCase{"EightyCharactersAndLineEndMoveOneRow",
                   [](Screen& s) { s.put_text(eighty); s.line_end(); }, 2, 1, false},
        CursorCase{"CharacterAfterPendingGoesToNextRow",
                   [](Screen& s) { s.put_text(eighty); s.put_char('y'); }, 2, 2, false},
        CursorCase{"LineEndInMidRowMovesOneRow",
                   [](Screen& s) { s.locate(3, 40); s.line_end(); }, 4, 1, false},
        CursorCase{"LocateCancelsPending",
                   [](Screen& s) { s.put_text(eighty); s.locate(1, 80); s.put_char('z'); }, 1, 80, true},
        CursorCase{"LocateColumnStaysOnRowOfPendingCharacter",
                   [](Screen& s) { s.locate(7, 80); s.put_char('a'); s.locate_column(10); }, 7, 10, false},
        CursorCase{"LineEndOnRow24StaysOnRow24",
                   [](Screen& s) { s.locate(24, 30); s.line_end(); }, 24, 1, false},
        CursorCase{"EightyCharactersOnRow24AndLineEndStayOnRow24",
                   [](Screen& s) { s.locate(24, 1); s.put_text(eighty); s.line_end(); }, 24, 1, false},
        CursorCase{"NumberNotFittingStartsNextRow",
                   [](Screen& s) { s.locate(1, 78); s.put_number(" 12 "); }, 2, 5, false},
        CursorCase{"NumberEndingInColumn80LeavesCursorPending",
                   [](Screen& s) { s.locate(1, 77); s.put_number(" 12 "); }, 1, 80, true},
        CursorCase{"NumberEndingInColumn80AndLineEndMoveOneRow",
                   [](Screen& s) { s.locate(1, 77); s.put_number(" 12 "); s.line_end(); }, 2, 1, false},
        CursorCase{"NumberAfterPendingStartsNextRowWithoutEmptyRow",
                   [](Screen& s) { s.put_text(eighty); s.put_number(" 7 "); }, 2, 4, false},
        CursorCase{"TextEndingInColumn79LeavesTheCursorInColumn80",
                   [](Screen& s) { s.locate(1, 78); s.put_text("ab"); }, 1, 80, false},
        CursorCase{"TextWrapsCharacterByCharacter",
                   [](Screen& s) { s.locate(1, 78); s.put_text("abcd"); }, 2, 2, false},
        CursorCase{"ClearHomesCursorAndCancelsPending",
                   [](Screen& s) { s.put_text(eighty); s.clear(); }, 1, 1, false}),
    [](const ::testing::TestParamInfo<CursorCase>& info) { return std::string(info.param.name); });
// clang-format on

TEST(ScreenTest, CharacterAfterPendingLandsInColumn1OfNextRow) {
  Screen screen;
  screen.put_text(eighty);
  // The cursor is still on row 1 here; this character first makes the waiting move and is then
  // written.
  screen.put_char('y');
  EXPECT_EQ(screen.at(1, 80).glyph, 'x');
  EXPECT_EQ(screen.at(2, 1).glyph, 'y');
}

TEST(ScreenTest, TextSplitsAtColumn80WhereNumbersWouldMove) {
  Screen text_screen;
  text_screen.locate(1, 78);
  // Columns 78 to 80 take the blank, the 1 and the 2; the last blank wraps to row 2, column 1,
  // which shows only in the cursor's column.
  text_screen.put_text(" 12 ");
  EXPECT_EQ(trimmed_row(text_screen, 1), std::string(77, ' ') + " 12");
  EXPECT_EQ(trimmed_row(text_screen, 2), "");  // the trailing blank
  EXPECT_EQ(text_screen.column(), 2);

  Screen number_screen;
  number_screen.locate(1, 78);
  // The same four characters as a number do not split: row 1 stays empty and all of them go to row
  // 2.
  number_screen.put_number(" 12 ");
  EXPECT_EQ(trimmed_row(number_screen, 1), "");
  EXPECT_EQ(trimmed_row(number_screen, 2), " 12");
}

TEST(ScreenTest, NumberWiderThanRestOfRowStaysInColumn1) {
  // In column 1 there is no better row to go to: a number is never moved
  // from there, however long it is.
  Screen screen;
  screen.locate(3, 1);
  // 85 digits are one row and five more: they fill row 3 and the rest wraps to row 4 like text.
  const std::string wide(85, '9');
  screen.put_number(wide);
  EXPECT_EQ(screen.row_text(3), std::string(80, '9'));
  EXPECT_EQ(trimmed_row(screen, 4), "99999");
  EXPECT_EQ(trimmed_row(screen, 2), "");
}

TEST(ScreenTest, NumbersFillingExactly80ColumnsAddNoEmptyRow) {
  // Twenty numbers of four columns each, then the line end.
  Screen screen;
  for (int i = 10; i < 30; ++i) screen.put_number(" " + std::to_string(i) + " ");
  // The twentieth number ends in column 80, so the cursor is pending and this line end leads to
  // row 2, not row 3.
  screen.line_end();
  screen.put_text("next");
  // The last number's trailing blank stands in column 80 and is trimmed, hence 79.
  EXPECT_EQ(trimmed_row(screen, 1).size(), 79u);
  EXPECT_EQ(trimmed_row(screen, 2), "next");
}

class ScreenScrollTest : public ::testing::Test {
 protected:
  // Row r holds "row r" on rows 1 to 25.
  void SetUp() override {
    for (int r = 1; r <= Screen::rows; ++r) {
      // Every row is reached by locate, since a line end on row 24 would scroll and never get to
      // row 25.
      screen.locate(r, 1);
      screen.put_text("row " + std::to_string(r));
    }
  }
  // After one scroll row r holds what row r + 1 held, up to row 23. Row 24 is left to the calling
  // test, because its content depends on what was written after the scroll.
  void expect_scrolled_once() {
    for (int r = 1; r <= 23; ++r) EXPECT_EQ(trimmed_row(screen, r), "row " + std::to_string(r + 1)) << r;
    EXPECT_EQ(trimmed_row(screen, 25), "row 25");
  }
  Screen screen;
};

TEST_F(ScreenScrollTest, LineEndOnRow24ScrollsRows1To24) {
  screen.locate(24, 10);
  // The line end scrolls instead of moving down: the cursor stays on row 24 but returns from
  // column 10 to column 1.
  screen.line_end();
  expect_scrolled_once();
  EXPECT_EQ(trimmed_row(screen, 24), "");
  EXPECT_EQ(screen.row(), 24);
  EXPECT_EQ(screen.column(), 1);
}

TEST_F(ScreenScrollTest, TextAfterScrollGoesToBlankRow24) {
  screen.locate(24, 10);
  screen.line_end();
  screen.put_text("new");
  expect_scrolled_once();
  EXPECT_EQ(trimmed_row(screen, 24), "new");
}

TEST_F(ScreenScrollTest, FullRow24AndLineEndScrollOnce) {
  screen.locate(24, 1);
  // The full row replaces "row 24" and leaves the cursor pending; were the wrap and the line end
  // counted separately, the screen would scroll twice.
  screen.put_text(eighty);
  screen.line_end();
  // The loop stops at row 22, as row 23 now holds the full row and not a label;
  // expect_scrolled_once would not fit here.
  for (int r = 1; r <= 22; ++r) EXPECT_EQ(trimmed_row(screen, r), "row " + std::to_string(r + 1)) << r;
  EXPECT_EQ(screen.row_text(23), eighty);
  EXPECT_EQ(trimmed_row(screen, 24), "");
  EXPECT_EQ(trimmed_row(screen, 25), "row 25");
}

TEST_F(ScreenScrollTest, CharacterAfterPendingOnRow24Scrolls) {
  screen.locate(24, 80);
  screen.put_char('a');
  EXPECT_EQ(trimmed_row(screen, 23), "row 23");  // not yet
  // The scroll was held back while the cursor was pending. This character sets it off, so 'a'
  // rises to row 23 and 'b' starts the new row 24.
  screen.put_char('b');
  EXPECT_EQ(trimmed_row(screen, 22), "row 23");
  EXPECT_EQ(screen.at(23, 80).glyph, 'a');
  EXPECT_EQ(trimmed_row(screen, 24), "b");
  EXPECT_EQ(trimmed_row(screen, 25), "row 25");
}

TEST_F(ScreenScrollTest, ScrolledInRowTakesCurrentColours) {
  screen.set_attribute(reverse_colours);
  screen.locate(24, 1);
  screen.line_end();
  EXPECT_EQ(screen.at(24, 1), (Cell{' ', reverse_colours}));
  // The rows that move up keep the colours they were written in; only the new blank row takes the
  // current ones.
  EXPECT_EQ(screen.at(23, 1).attribute, normal_colours);
}

// Many scrolls (more than the 24 rows, at every place the rows can stand):
// the rows keep their order, a copy and a clear included; row 25 stays.
TEST_F(ScreenScrollTest, ManyScrollsKeepTheRowsInOrder) {
  for (int scrolls : {23, 24, 25, 47, 100}) {
    SCOPED_TRACE(scrolls);
    // The test framework has already run this once, but the end of each pass clears the screen, so
    // the labels are written again. The screen itself is the same one throughout, so its earlier
    // scrolls carry over into the next pass.
    SetUp();
    screen.locate(24, 1);
    for (int i = 1; i <= scrolls; ++i) {
      screen.line_end();
      screen.put_text("line " + std::to_string(i));
    }
    const Screen copy = screen;
    for (int r = 1; r <= 24; ++r) {
      const int line = scrolls - 24 + r;
      const std::string expected = line >= 1 ? "line " + std::to_string(line) : "row " + std::to_string(line + 24);
      EXPECT_EQ(trimmed_row(screen, r), expected) << r;
      EXPECT_EQ(trimmed_row(copy, r), expected) << r;
    }
    EXPECT_EQ(trimmed_row(screen, 25), "row 25");
    // After scrolling, a cell set by row number must land in the row that row_text reads under the
    // same number.
    screen.set_cell(1, 1, Cell{'X', normal_colours});
    EXPECT_EQ(screen.row_text(1)[0], 'X');
    screen.clear();
    screen.put_text("top");
    EXPECT_EQ(trimmed_row(screen, 1), "top");
    EXPECT_EQ(trimmed_row(screen, 2), "");
  }
}

TEST(ScreenTest, TextKeepsColoursCurrentWhenWritten) {
  Screen screen;
  screen.put_char('a');
  screen.set_attribute(make_attribute(0, 7));
  screen.put_char('b');
  screen.set_attribute(make_attribute(7, 0));
  screen.put_char('c');
  EXPECT_EQ(screen.at(1, 1), (Cell{'a', normal_colours}));
  // make_attribute(0, 7) must equal reverse_colours, and (7, 0) normal_colours; a change of
  // colours leaves the characters already written alone.
  EXPECT_EQ(screen.at(1, 2), (Cell{'b', reverse_colours}));
  EXPECT_EQ(screen.at(1, 3), (Cell{'c', normal_colours}));
}

// The title frame with the console's own steps.
void draw_frame(Screen& screen) {
  // 78 glyphs and two corners make a full row of 80.
  const std::string edge(78, glyph_horizontal);
  screen.locate(1, 1);
  screen.put_text(std::string(1, glyph_top_left) + edge + glyph_top_right);
  screen.line_end();
  // Rows 2 to 22. No line end is needed between them: the right bar in column 80 leaves the cursor
  // pending, so the next bar starts the next row.
  for (int i = 0; i < 21; ++i) {
    screen.put_char(static_cast<std::uint8_t>(glyph_vertical));
    screen.locate_column(80);
    screen.put_char(static_cast<std::uint8_t>(glyph_vertical));
  }
  // The bottom edge wraps to row 23 from the pending cursor, and the line end then reaches row 24
  // without a scroll.
  screen.put_text(std::string(1, glyph_bottom_left) + edge + glyph_bottom_right);
  screen.line_end();
}

TEST(ScreenTest, TitleFrameUsesExactlyRows1To23) {
  Screen screen;
  draw_frame(screen);
  const std::string edge(78, glyph_horizontal);
  EXPECT_EQ(screen.row_text(1), glyph_top_left + edge + glyph_top_right);
  for (int r = 2; r <= 22; ++r) {
    EXPECT_EQ(screen.row_text(r), glyph_vertical + std::string(78, ' ') + glyph_vertical) << r;
  }
  EXPECT_EQ(screen.row_text(23), glyph_bottom_left + edge + glyph_bottom_right);
  EXPECT_EQ(trimmed_row(screen, 24), "");
  EXPECT_EQ(trimmed_row(screen, 25), "");
  EXPECT_EQ(screen.row(), 24);
  EXPECT_EQ(screen.column(), 1);
  EXPECT_FALSE(screen.pending());
}

}  // namespace
}  // namespace console

// The display draws only when the version moved and moves its picture along
// with the scroll count, so both must follow every change and nothing else.
TEST(ScreenTest, VersionFollowsEveryChangeAndScrollCountEveryScroll) {
  // The steps run in order on one screen and build on each other's cursor. `changes` speaks of the
  // one step, while `scrolls` is the total so far: it stays at 2 after the clear, which changes
  // the version but does not scroll.
  struct Step {
    const char* what;
    std::function<void(console::Screen&)> act;
    bool changes;
    int scrolls;
  };
  // clang-format off
  const Step steps[] = {
      {"locate", [](console::Screen& s) { s.locate(24, 1); }, false, 0},
      {"colours", [](console::Screen& s) { s.set_attribute(console::reverse_colours); }, false, 0},
      {"character", [](console::Screen& s) { s.put_char('x'); }, true, 0},
      {"set_cell", [](console::Screen& s) { s.set_cell(3, 3, {'y', 0x07}); }, true, 0},
      {"line end on row 24", [](console::Screen& s) { s.line_end(); }, true, 1},
      {"line end on row 24 again", [](console::Screen& s) { s.line_end(); }, true, 2},
      {"line end on row 5", [](console::Screen& s) { s.locate(5, 1); s.line_end(); }, false, 2},
      {"clear", [](console::Screen& s) { s.clear(); }, true, 2},
  };
  // clang-format on
  console::Screen screen;
  for (const Step& step : steps) {
    const auto before = screen.version();
    step.act(screen);
    EXPECT_EQ(screen.version() != before, step.changes) << step.what;
    EXPECT_EQ(screen.scroll_count(), static_cast<std::uint64_t>(step.scrolls)) << step.what;
  }
}

// Observers are told in the order they were added. One that leaves while it
// is told (a printer echo that fails at a line end) hears nothing more, and
// those after it on the list are still told of that event and the next; one
// that throws from its telling (a closed output) leaves the list in order.
TEST(ScreenTest, SeveralObserversAndOneLeavingWhileTold) {
  // All recorders append to one log, so it shows the order between them as well as the events. A
  // line end is logged before the hook runs, so the entry is there even when the hook removes the
  // recorder or throws.
  struct Recorder final : console::ScreenObserver {
    std::string name;
    std::string& log;
    std::function<void()> at_line_end;
    Recorder(std::string n, std::string& l) : name(std::move(n)), log(l) {}
    void glyph_written(int, int, std::uint8_t glyph) override { log += name + static_cast<char>(glyph); }
    void line_ended() override {
      log += name + "|";
      if (at_line_end) at_line_end();
    }
    void output_line_ended() override { log += name + "$"; }
    void cleared() override { log += name + "#"; }
  };
  std::string log;
  Recorder a("a", log), b("b", log), c("c", log);
  console::Screen screen;
  screen.add_observer(&a);
  screen.add_observer(&b);
  screen.add_observer(&c);
  b.at_line_end = [&] { screen.remove_observer(&b); };
  screen.put_char('x');
  screen.line_end();
  screen.put_char('y');
  screen.output_line_end();
  screen.clear();
  // b is told of the line end in which it leaves, c is still told after it, and from 'y' on only a
  // and c appear.
  EXPECT_EQ(log, "axbxcxa|b|c|aycya$c$a#c#");

  // A copy observes nothing; the screen it came from still tells its own.
  log.clear();
  console::Screen copy = screen;
  copy.put_char('z');
  EXPECT_EQ(log, "");
  // Assignment takes over the picture but not the copy's empty list of observers: a and c still
  // hear the next character.
  screen = copy;
  screen.put_char('w');
  EXPECT_EQ(log, "awcw");

  log.clear();
  a.at_line_end = [] { throw 1; };
  // a logs its entry and throws, so c is not told of this line end; at the next one both are told
  // again.
  EXPECT_THROW(screen.line_end(), int);
  a.at_line_end = [&] { screen.remove_observer(&a); };
  screen.line_end();
  screen.remove_observer(&c);
  screen.put_char('v');
  screen.add_observer(&b);
  screen.put_char('u');
  // In turn: a before its throw, a as it leaves, c, nothing for 'v' with the list empty, and b,
  // added again, for 'u'.
  EXPECT_EQ(log, "a|a|c|bu");
}
