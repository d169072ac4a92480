#include "dorvan/dorvan.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "testkit/program_scenario.h"

namespace {

using console::KeyEvent;
using namespace testkit;  // the test platform, scenarios and their screens

const std::string three_drawings = "1,2,3\r\n4,5,6\r\n7,8,9\r\n";

int row_of(const Outcome& out, const std::string& text) {
  for (int row = 1; row <= 24; ++row)
    if (out.row(row) == text) return row;
  return 0;
}

class DorvanProgram : public ::testing::Test, protected ProgramScenario {
 protected:
  DorvanProgram() : ProgramScenario("DORVAN", dorvan::run) {}
};

TEST_F(DorvanProgram, HelpScreenAndAWrongKeyAtTheDataFileQuestion) {
  test.keyboard.type("q");
  const Outcome out = run();
  EXPECT_FALSE(out.status);
  EXPECT_EQ(out.row(2), framed_row(5, " THE PROGRAM NEEDS A DATA FILE WITH PAST DRAWINGS IN ORDER"));
  EXPECT_EQ(out.row(5), framed_row(5, "     1) edlin data3"));
  EXPECT_EQ(out.row(14), framed_row(5, "     DRAWING, USING edlin AGAIN. "));
  EXPECT_EQ(out.row(18), framed_row(5, "     THE KEY COMBINATION AGAIN TO TURN OFF PRINTER ECHO."));
  EXPECT_EQ(out.row(20), framed_row(5, "          IS data3 CREATED AND UPDATED (Y/N) ? "));
  EXPECT_EQ(out.row(21), framed_row(2, ""));
  // The opening tune, then the first music string alone (G G G E-flat).
  ASSERT_EQ(test.speaker.tunes.size(), 2u);
  EXPECT_NEAR(test.speaker.tunes[1][2].frequency, 392.0, 0.01);
  EXPECT_EQ(test.speaker.tunes[1].size(), 6u);
}

TEST_F(DorvanProgram, ExplanatoryScreenAndTheFirstQuestionInReverse) {
  test.keyboard.type("y").answers({"3", "0"});
  const Outcome out = run();
  EXPECT_EQ(out.row(1), "");
  EXPECT_EQ(out.row(3), "     THE PROGRAM LETS YOU WORK WITH A FLEXIBLE NUMBER OF PAST DRAWINGS,");
  EXPECT_EQ(out.row(9), " DIGITS IN ANY POSITION FROM RECENT 30 OR SO DRAWINGS.");
  EXPECT_EQ(out.row(10), "");
  EXPECT_EQ(out.row(11), "WHAT IS THE TOTAL NUMBER OF PAST DRAWINGS YOU WANT TO USE ?");
  EXPECT_EQ(out.row(12), " (Try 400-500) ? 3");
  EXPECT_EQ(out.attribute(10, 1), console::normal_colours);  // an empty line paints nothing
  EXPECT_EQ(out.attribute(11, 1), console::reverse_colours);
  EXPECT_EQ(out.attribute(12, 18), console::reverse_colours);  // the typed answer
  EXPECT_EQ(out.row(14), " FROM HOW MANY PAST DRAWINGS TO ELIMINATE THE front & back PAIRS ?");
  EXPECT_EQ(out.row(15), " (Try 20-25 first)");
  EXPECT_EQ(out.row(16), "? 0");
  EXPECT_EQ(out.attribute(14, 2), console::normal_colours);
  EXPECT_EQ(out.row(18), " HOW MANY RECENT DRAWINGS FOR VERTICALLITY (RECOMMENDED: 0 TO 5)?");
  EXPECT_EQ(out.row(19), "?");
}

TEST_F(DorvanProgram, AWholeRunEndsWithReadyAndTheNarrowBox) {
  directory.write_file("data3", three_drawings);
  test.keyboard.type("y").answers({"3", "0", "0", "0", "0", "0", "0", "0"}).type("n");
  const Outcome out = run();
  ASSERT_EQ(out.status, 0);
  // 997 combinations: 1,2,3 and 4,5,6 and 7,8,9 are missing. The box
  // scrolled the last lines up two rows.
  EXPECT_EQ(out.row(19), " 9  9  9  ( 997 )");
  EXPECT_EQ(out.row(20), std::string(44, ' ') + "╔══════════════════════════════╗");
  EXPECT_EQ(out.row(21), " READY !" + std::string(36, ' ') + "║ RUN THE PROGRAM FOR ANOTHER  ║");
  EXPECT_EQ(out.row(22), std::string(44, ' ') + "║  SET OF NUMBERS (Yes/No) ?   ║");
  EXPECT_EQ(out.row(23), std::string(44, ' ') + "╚══════════════════════════════╝");
  EXPECT_EQ(out.row(24), "");
}

TEST_F(DorvanProgram, F10InTheBoxAfterReadyComesBackAfterYes) {
  directory.write_file("data3", three_drawings);
  test.keyboard.type("y").answers({"3", "0", "0", "0", "0", "0", "0", "0"});
  test.keyboard.press(KeyEvent::of(KeyEvent::Kind::f10)).type("y").type("n");
  const Outcome out = run();
  ASSERT_EQ(out.status, 0);
  // Yes restarted: the held F10 opened the box as soon as the restart point
  // armed the event again, before the explanatory text; one box only.
  for (int row = 1; row <= 19; ++row) EXPECT_EQ(out.row(row), "") << row;
  EXPECT_EQ(out.row(20), std::string(44, ' ') + "╔══════════════════════════════╗");
}

TEST_F(DorvanProgram, TheDateHeaderAndTheFirstLines) {
  directory.write_file("data3", three_drawings);
  test.keyboard.type("Y").answers({"1", "0", "1", "0", "0", "0", "0", "0"});
  test.keyboard.f10_when(test.shows("( 4 )")).type("n");
  const Outcome out = run();
  ASSERT_EQ(out.status, 0);
  // The box scrolled everything up two rows: the date header went first.
  EXPECT_EQ(row_of(out, " TODAY, 12-22-2026"), 0);
  EXPECT_EQ(out.row(2), " 0  0  0  ( 1 )");  // verticality: no 1 first, no 2 second, no 3 third
  EXPECT_EQ(out.row(3), " 0  0  1  ( 2 )");
  EXPECT_EQ(out.row(4), " 0  0  2  ( 3 )");
  EXPECT_EQ(out.row(5), " 0  0  4  ( 4 )");
}

TEST_F(DorvanProgram, F10DuringTheWalkAndYesNumbersFromOneAgain) {
  directory.write_file("data3", three_drawings);
  test.keyboard.type("y").answers({"0", "0", "0", "0", "0", "0", "0", "0"});
  test.keyboard.f10_when(test.shows("( 10 )")).type("y").answers({"0", "0", "0", "0", "0", "0", "0", "0"}).type("n");
  // The first box comes during the walk, before " READY !".
  const auto box = test.shows("RUN THE PROGRAM FOR ANOTHER");
  const auto ready = test.shows(" READY !");
  std::optional<bool> ready_at_first_box;
  test.keyboard.while_waiting = [&] {
    if (!ready_at_first_box && box()) ready_at_first_box = ready();
  };
  const Outcome out = run();
  ASSERT_EQ(out.status, 0);
  EXPECT_EQ(ready_at_first_box, false);
  // The second run printed all 1000 again from 1: the last line is numbered 1000.
  EXPECT_EQ(out.row(19), " 9  9  9  ( 1000 )");
  EXPECT_EQ(out.row(21).substr(0, 8), " READY !");
}

TEST_F(DorvanProgram, SynchronismAnswersBecomeBlockCounts) {
  directory.write_file("data3", three_drawings);
  // 2.9 and 1.9 give no blocks: all filters off, 1000 combinations.
  test.keyboard.type("y").answers({"0", "0", "0", "0", "0", "0", "2.9", "1.9"}).type("n");
  const Outcome off = run();
  ASSERT_EQ(off.status, 0);
  EXPECT_EQ(off.row(19), " 9  9  9  ( 1000 )");

  // 5 and 5: one block of three (drawings 1 to 3) and two blocks of two,
  // which need drawings 1 to 4: the file holds only three.
  TestPlatform five;
  five.keyboard.type("y").answers({"0", "0", "0", "0", "0", "0", "5", "5"}).type("k");
  const Outcome short_file = run(five);
  EXPECT_EQ(short_file.status, 1);
  EXPECT_NE(row_of(short_file, "Hit any key to return to system"), 0);
  const int report = row_of(short_file, "Hit any key to return to system") - 2;
  EXPECT_EQ(short_file.row(report).substr(0, 48), "Input past end of file in module DORVAN   at add");
}

TEST_F(DorvanProgram, CountsThatCannotBeTablesStopRightAfterTheAnswer) {
  // clang-format off
  struct Case {
    std::initializer_list<std::string_view> answers;
    std::string message;
  } cases[] = {
      {{"-1"}, "Subscript out of range"},
      {{"0", "0", "0", "0", "0", "0", "-3"}, "Subscript out of range"},
      {{"0", "0", "0", "0", "0", "0", "0", "30000"}, "Subscript out of range"},  // 15000 blocks of two
      {{"0", "0", "0", "0", "0", "0", "1E9"}, "Overflow"},  // no 16-bit block count
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(*(c.answers.end() - 1)) + " as answer " + std::to_string(c.answers.size()));
    TestPlatform t;
    t.keyboard.type("y").answers(c.answers).type("k");
    const Outcome out = run(t);
    EXPECT_EQ(out.status, 1);
    const int hit = row_of(out, "Hit any key to return to system");
    ASSERT_NE(hit, 0);
    EXPECT_EQ(out.row(hit - 2).substr(0, c.message.size() + 11), c.message + " in module ");
    EXPECT_TRUE(t.keyboard.empty());
  }
}

TEST_F(DorvanProgram, NoAtTheDataFileQuestionStartsTheCommandInterpreter) {
  std::string shown_before_shell;
  test.shell.action = [&] {
    shown_before_shell = testkit::readable_row(*test.display.shown, 2);
    directory.write_file("data3", three_drawings);
  };
  test.keyboard.type("n").answers({"3", "0", "0", "0", "0", "0", "0", "0"}).type("n");
  const Outcome out = run();
  ASSERT_EQ(out.status, 0);
  EXPECT_EQ(test.shell.runs, 1);
  EXPECT_EQ(shown_before_shell, " PLEASE CREATE/UPDATE data3 ! WHEN DONE, TYPE exit TO RETURN TO PROGRAM...");
  EXPECT_EQ(out.row(19), " 9  9  9  ( 997 )");
}

TEST_F(DorvanProgram, TheMessageBeforeTheCommandInterpreter) {
  test.keyboard.type("N");
  test.shell.action = [] {};
  const Outcome out = run();
  EXPECT_EQ(test.shell.runs, 1);
  // After the interpreter: the explanatory screen, whether or not the file exists.
  EXPECT_EQ(out.row(3), "     THE PROGRAM LETS YOU WORK WITH A FLEXIBLE NUMBER OF PAST DRAWINGS,");
}

TEST_F(DorvanProgram, F10DuringTheHelpScreenLeadsStraightToTheExplanatoryScreen) {
  test.keyboard.f10_when(test.shows("THE PROGRAM NEEDS A DATA FILE")).type("y");
  // The "y" answers the box, not the data-file question.
  const auto box = test.shows("RUN THE PROGRAM FOR ANOTHER");
  bool box_asked = false;
  test.keyboard.while_waiting = [&] { box_asked = box_asked || box(); };
  const Outcome out = run();
  EXPECT_TRUE(box_asked);
  EXPECT_EQ(out.row(3), "     THE PROGRAM LETS YOU WORK WITH A FLEXIBLE NUMBER OF PAST DRAWINGS,");
  EXPECT_EQ(out.row(12), " (Try 400-500) ?");
}

TEST_F(DorvanProgram, OneFileServesAllThreeTablesWhateverTheLetterCase) {
  // An old upper-case copy beside the file the help screen asks for: every
  // table comes from data3, and a note says so. A directory of the name
  // is passed over.
  for (const bool directory_beside : {false, true}) {
    SCOPED_TRACE(directory_beside ? "a directory DATA3" : "a file DATA3");
    TemporaryWorkingDirectory here;
    here.write_file("data3", three_drawings);
    if (directory_beside) {
      ASSERT_EQ(::mkdir("DATA3", 0755), 0);
    } else {
      here.write_file("DATA3", "9,9,9\r\n");  // too short for a block of three
    }
    TestPlatform t;
    t.keyboard.type("y").answers({"3", "0", "0", "0", "0", "0", "3", "0"}).type("n");
    const Outcome out = run(t);
    ASSERT_EQ(out.status, 0);
    EXPECT_EQ(out.row(21).substr(0, 8), " READY !");
    if (directory_beside) {
      EXPECT_TRUE(t.display.short_notes.empty());
    } else {
      EXPECT_EQ(t.display.short_notes, std::vector<std::string>{" Reading the file data3 (not DATA3)"});
    }
  }
}

TEST_F(DorvanProgram, AMissingFileIsNoticedOnlyWhenTheLoadBegins) {
  test.keyboard.type("y").answers({"0", "0", "0", "0", "0", "0", "0", "0"}).type("k");
  const Outcome out = run();
  EXPECT_EQ(out.status, 1);
  EXPECT_EQ(out.row(2), " TODAY, 12-22-2026");
  EXPECT_EQ(out.row(3), "");
  EXPECT_EQ(out.row(4).substr(0, 41), "File not found in module DORVAN   at addr");
}

}  // namespace
