// MARLEK as a whole program on the test platform: the help screen and the
// data question, the parameter screen with its colours, the run, the wide
// box that scrolls two rows, the restart, and the runs that can print
// nothing more.

#include "marlek/marlek.h"

#include <gtest/gtest.h>

#include <array>

#include "marlek/parameters.h"
#include "reference/marlek.h"
#include "six_number/no_more_note.h"
#include "testkit/marlek_drawings.h"
#include "testkit/plain_output.h"
#include "testkit/program_scenario.h"

namespace {

using console::KeyEvent;
using namespace testkit;  // the test platform, scenarios and their screens

const std::string drawings = "1,2,3,4,5,6\r\n10,20,30,40,41,42\r\n7,8,9,11,12,13\r\n";
const std::string box_top = "         ╔" + [] {
  std::string s;
  for (int i = 0; i < 60; ++i) s += "═";
  return s;
}() + "╗";
const std::string box_text = "         ║       RUN THE PROGRAM FOR ANOTHER SET OF NUMBERS (Yes/No) ?║";
const std::string box_bottom = "         ╚" + box_top.substr(std::string("         ╔").size(), 60 * 3) + "╝";

const KeyEvent f10 = KeyEvent::of(KeyEvent::Kind::f10);

// A run: "y" at the data question, the seven answers, and a key for the
// pause before the lines.
class MarlekProgram : public ::testing::Test, protected ProgramScenario {
 protected:
  MarlekProgram() : ProgramScenario("MARLEK", marlek::run) {}
};

TEST_F(MarlekProgram, HelpScreenAndAWrongKeyAtTheDataQuestion) {
  test.keyboard.type("x");
  const Outcome out = run();
  EXPECT_FALSE(out.status);
  EXPECT_EQ(out.row(1).substr(0, 3), "╔");
  EXPECT_EQ(out.row(4), framed_row(5, "Marlek.exe IS THE KIND OF PROGRAM THAT LETS YOU SET A  "));
  EXPECT_EQ(out.row(5), framed_row(5, "mandatory NUMBER; IN OTHER WORDS, IT IS YOUR FAVORITE LOTTO NUMBER "));
  EXPECT_EQ(out.row(6), framed_row(5, "WHICH APPEARS IN EACH DRAWING GENERATED. "));
  EXPECT_EQ(out.row(7), framed_row(2, ""));
  EXPECT_EQ(out.row(8), framed_row(5, "ALL OTHER RULES COMMON TO THE zorbel PROGRAMS APPLY."));
  EXPECT_EQ(out.row(14), framed_row(5, "THE PROGRAM USES A PAST DRAWING FILE NAMED data "));
  EXPECT_EQ(out.row(15), framed_row(5, "(PREFERABLY PAST NUMBERS IN ORDER DRAWN)."));
  EXPECT_EQ(out.row(16), framed_row(5, "MAKE SURE THAT branska.exe AND data ARE IN THE SAME DIRECTORY."));
  EXPECT_EQ(out.row(19), framed_row(10, "IS data READY TO USE (Yes/No) ? "));
  EXPECT_EQ(out.row(20), framed_row(2, ""));
  // The opening tune, then the first music string alone (G G G E-flat).
  ASSERT_EQ(test.speaker.tunes.size(), 2u);
  EXPECT_EQ(test.speaker.tunes[1].size(), 6u);
  EXPECT_NEAR(test.speaker.tunes[1][2].frequency, 392.0, 0.01);
}

TEST_F(MarlekProgram, NoAtTheDataQuestionEndsWithTheCopyMessage) {
  test.keyboard.type("qN");
  const Outcome out = run();
  ASSERT_EQ(out.status, 0);  // no "File not found": no file was opened
  for (int row = 1; row <= 24; ++row) {
    EXPECT_EQ(out.row(row), row == 10 ? "    PLEASE COPY data TO THIS DISK, THEN RUN THE PROGRAM!" : "") << row;
  }
}

TEST_F(MarlekProgram, TheParameterScreenAndItsColours) {
  test.keyboard.type("y").type("49\r300\r2\r10\r40\r100\r7\r");
  const Outcome out = run();
  EXPECT_FALSE(out.status);  // waits at the key pause
  EXPECT_EQ(out.row(2), framed_row(7, "PLEASE TURN YOUR PRINTER ON AND PRESS SIMULTANEOUSLY <Ctrl><Prnt Scrn>"));
  EXPECT_EQ(out.row(3), framed_row(7, " -- IF YOU WANT A HARD COPY OF THE COMBINATIONS GENERATED."));
  const struct {
    int row, column;
    const char* text;
    bool reverse;
  } rows[] = {
      {4, 10, "HOW MANY NUMBERS HAS YOUR LOTTO GAME: ? 49", true},
      {6, 10, "HOW MANY PAST DRAWINGS TO USE (RECOMM.: HUNDREDS): ? 300", false},
      {8, 10, "HOW MANY DRAWINGS TO ELIMINATE ALL NUMBERS ", false},
      {9, 10, "(RECOMMENDED:0, OR 1, OR 2) : ? 2", false},
      {11, 10, "HOW MANY DRAWINGS TO ELIMINATE ALL GROUPS OF 2 #s ", false},
      {12, 10, "(RECOMMENDED:UP TO 10) : ? 10", false},
      {14, 10, "HOW MANY DRAWINGS TO ELIMINATE ALL GROUPS OF 3 #s ", false},
      {15, 10, "(RECOMMENDED:UP TO NEXT 40) : ? 40", false},
      {17, 10, "FROM THE NEXT BLOCK OF PAST DRAWINGS, THE PROGRAM ELIMINATES", false},
      {18, 10, "ALL GROUPS OF 4 #s; HOW MANY DRAWINGS IN THIS BLOCK :", false},
      {19, 10, "(RECOMMENDED: UP TO 100) : ? 100", false},
      {21, 10, "ENTER THE MANDATORY NUMBER : ? 7", true},
      {22, 15, "(Just press a key to go further...)", true},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.text);
    EXPECT_EQ(out.row(r.row), framed_row(r.column, r.text));
    const auto colours = r.reverse ? console::reverse_colours : console::normal_colours;
    const int last = r.column + static_cast<int>(std::string(r.text).size()) - 1;
    EXPECT_EQ(out.attribute(r.row, r.column), colours);
    EXPECT_EQ(out.attribute(r.row, last), colours);  // the typed answer too
  }
  EXPECT_EQ(out.attribute(2, 7), console::normal_colours);
  EXPECT_EQ(out.attribute(4, 9), console::normal_colours);
}

TEST_F(MarlekProgram, F10OnTheHelpScreenThenYesGoesToTheParameterScreen) {
  test.keyboard.press_when(f10, test.shows("Marlek.exe IS THE KIND OF PROGRAM")).type("y");
  // The "y" answers the box, not the data question.
  const auto box = test.shows("RUN THE PROGRAM FOR ANOTHER");
  bool box_asked = false;
  test.keyboard.while_waiting = [&] { box_asked = box_asked || box(); };
  const Outcome out = run();
  EXPECT_FALSE(out.status);  // waits for the first answer
  EXPECT_TRUE(box_asked);
  EXPECT_EQ(out.row(4), framed_row(10, "HOW MANY NUMBERS HAS YOUR LOTTO GAME: ?"));
  EXPECT_EQ(out.row(19), framed_row(2, ""));  // no data question
  EXPECT_EQ(test.speaker.tunes.size(), 1u);
}

TEST_F(MarlekProgram, LoadingScreenThenLinesOfTheEngineWithTheDateHeader) {
  directory.write_file("DATA", drawings);
  test.keyboard.type("y")
      .answers({"49", "3", "0", "0", "0", "0", "7"})
      .type("x")
      .f10_when(test.shows("( 5 )"))
      .type("n");
  const Outcome out = run();
  ASSERT_EQ(out.status, 0);
  // The box scrolled everything up two rows: the header's row 2 is gone and
  // the first line stands on row 2.
  drawings::DrawingsTable table(6, 3);
  const int numbers[3][6] = {{1, 2, 3, 4, 5, 6}, {10, 20, 30, 40, 41, 42}, {7, 8, 9, 11, 12, 13}};
  for (int r = 0; r < 3; ++r)
    for (int p = 0; p < 6; ++p) table.at(r + 1, p + 1) = static_cast<std::int16_t>(numbers[r][p]);
  marlek::Parameters p;
  p.game_size = 49;
  p.drawings_used = 3;
  p.mandatory_number = 7;
  p.sums = six_number::SumWindow::rounded_half_even(49);
  base::RandomSource random;
  random.reseed(static_cast<float>(test.clock.seconds));
  marlek::reference::Engine plain(p, table, random);
  int shown = 0;
  for (int row = 2; row <= 20; ++row) {
    const std::string text = out.row(row);
    if (text.find('(') == std::string::npos || text.find(')') == std::string::npos) break;
    std::array<std::int16_t, 6> line{};
    long draws = 1'000'000;
    ASSERT_TRUE(plain.next_line(line, draws));
    std::string expected;
    for (const auto n : line) expected += " " + std::to_string(n) + " ";
    expected += " ( " + std::to_string(row - 1) + " )";
    EXPECT_EQ(text, expected);
    ++shown;
  }
  EXPECT_GE(shown, 3);
  EXPECT_EQ(out.row(21), box_top);
  EXPECT_EQ(out.row(22), box_text);
  EXPECT_EQ(out.row(23), box_bottom);
  EXPECT_EQ(out.row(24), "");
  EXPECT_EQ(out.attribute(22, 11), console::reverse_colours);
  EXPECT_EQ(out.attribute(22, 71), console::normal_colours);
}

TEST_F(MarlekProgram, WrongKeyInTheBoxPlaysTheSecondMusicAndDrawsItTwoRowsLower) {
  directory.write_file("DATA", drawings);
  test.keyboard.type("y")
      .answers({"49", "3", "0", "0", "0", "0", "7"})
      .type("x")
      .f10_when(test.shows("( 3 )"))
      .type("qn");
  const Outcome out = run();
  ASSERT_EQ(out.status, 0);
  EXPECT_EQ(out.row(19), box_top);
  EXPECT_EQ(out.row(20), box_text);
  EXPECT_EQ(out.row(21), box_top);
  EXPECT_EQ(out.row(22), box_text);
  EXPECT_EQ(out.row(23), box_bottom);
  ASSERT_EQ(test.speaker.tunes.size(), 2u);
  EXPECT_EQ(test.speaker.tunes[1].size(), 6u);  // P P F F F D
  EXPECT_NEAR(test.speaker.tunes[1][2].frequency, 349.23, 0.01);
}

TEST_F(MarlekProgram, YesStartsAFreshRunCountingFromOne) {
  directory.write_file("DATA", drawings);
  test.keyboard.type("y")
      .answers({"49", "3", "0", "0", "0", "0", "7"})
      .type("x")
      .f10_when(test.shows("( 20 )"))
      .type("Y");
  test.keyboard.answers({"39", "1", "0", "0", "0", "0", "12"}).type("x").f10_when(test.shows("( 3 )")).type("n");
  const Outcome out = run();
  ASSERT_EQ(out.status, 0);
  EXPECT_NE(out.row(2).find("  ( 1 )"), std::string::npos) << out.row(2);
  for (int row = 2; row <= 20 && out.row(row).find('(') != std::string::npos; ++row)
    EXPECT_NE(out.row(row).find(" 12 "), std::string::npos) << out.row(row);
}

TEST_F(MarlekProgram, AMissingDataFileEndsWithTheFatalErrorReport) {
  test.keyboard.type("y").answers({"49", "3", "0", "0", "0", "0", "7"}).type("x").type("z");
  const Outcome out = run();
  ASSERT_TRUE(out.status);
  EXPECT_NE(*out.status, 0);
  bool found = false;
  for (const auto& row : out.rows()) found |= row.find("File not found in module MARLEK") != std::string::npos;
  EXPECT_TRUE(found);
}

// ---------------------------------------------------------------- nothing more

// Plain mode has no F10: the note says that the end of the input ends it,
// and the end of the input does.
TEST_F(MarlekProgram, InPlainModeTheNoteOffersNoF10) {
  testkit::PlainOutput out;
  out.attach(test);
  directory.write_file("DATA", drawings);
  test.keyboard.type("y\r").type("49\r3\r0\r0\r0\r0\r0\r\r").press(KeyEvent::of(KeyEvent::Kind::input_ended));
  const Outcome result = run();
  EXPECT_EQ(result.status, 0);
  ASSERT_FALSE(test.display.lasting_notes.empty());
  EXPECT_EQ(test.display.lasting_notes[0], six_number::plain_no_more_note);
  EXPECT_EQ(std::string(six_number::plain_no_more_note).find("F10"), std::string::npos);
  EXPECT_EQ(test.display.short_notes, std::vector<std::string>{"marlek: the input has ended"});
}

// A run that can print nothing more (here the single-number block holds
// the mandatory number; the other ways a run comes to that are the
// MarlekNothingMore tests of the engine): the note shows, the program
// waits for keys (an F10 typed with no poll to take it is seen only by a
// waiting read), the box works, and after "y" the note is gone and the
// next run counts from 1.
TEST_F(MarlekProgram, ARunThatCanPrintNothingMoreShowsTheNoteAndWaitsForF10) {
  directory.write_file("DATA", drawings);
  test.keyboard.type("y").answers({"49", "3", "2", "0", "0", "0", "20"}).type("x").press(f10).type("q").type("y");
  test.keyboard.answers({"49", "3", "0", "0", "0", "0", "7"}).type("x").f10_when(test.shows("( 3 )")).type("n");
  const Outcome out = run();
  ASSERT_EQ(out.status, 0);
  ASSERT_EQ(test.display.lasting_notes.size(), 2u);
  EXPECT_EQ(test.display.lasting_notes[0], six_number::no_more_note);
  EXPECT_EQ(test.display.lasting_notes[1], "");
  EXPECT_EQ(test.display.lasting, "");
  ASSERT_EQ(test.speaker.tunes.size(), 2u);  // the box's wrong key
  EXPECT_NE(out.row(2).find("  ( 1 )"), std::string::npos) << out.row(2);
}

TEST_F(MarlekProgram, F10ActsDuringTheEndlessSixthDraw) {
  directory.write_file("DATA", drawings);
  // The lines before the endless draw, as the plain version prints them
  // (it draws on in that draw until its draws run out).
  marlek::Parameters p;
  p.game_size = 6;
  p.mandatory_number = 3;
  p.sums = six_number::SumWindow::rounded_half_even(6);
  base::RandomSource random;
  random.reseed(static_cast<float>(test.clock.seconds));
  const drawings::DrawingsTable none(6, 0);
  marlek::reference::Engine plain(p, none, random);
  int lines = 0;
  long draws = 1 << 22;
  for (std::array<std::int16_t, 6> row{}; plain.next_line(row, draws);) ++lines;
  ASSERT_GT(lines, 0);
  ASSERT_LT(lines, 19);
  // F10 well into the endless draw: after the last line, once the keyboard
  // has been looked at a thousand times more, far fewer than the 2^24
  // redraws that end the run. The box comes before the note.
  auto last_line_shown = test.shows("( " + std::to_string(lines) + " )");
  long looks_after = 0;
  test.keyboard.type("y").answers({"6", "0", "0", "0", "0", "0", "3"}).type("x");
  test.keyboard.f10_when([&] { return last_line_shown() && ++looks_after > 1000; }).type("n");
  const Outcome out = run();
  ASSERT_EQ(out.status, 0);
  EXPECT_TRUE(test.display.lasting_notes.empty());
  EXPECT_EQ(out.row(22), box_text);
  for (int row = 2; row < lines + 2; ++row)
    EXPECT_EQ(out.row(row), " 1  2  3  4  5  6  ( " + std::to_string(row - 1) + " )");
  EXPECT_EQ(out.row(lines + 2), "");
}

}  // namespace
