/*
 * Runs the console dialogs with a scripted keyboard and checks what they leave on the screen, the
 * speaker and the note row. A test queues its keys on a TestPlatform first, then hands
 * run_scenario a body that works on the Console. The Outcome gives the final screen and exit
 * status, while tunes and notes are read from the platform. The run-again tests loop on
 * step_boundary or wait_for_events with no exit of their own: F10 opens the box there, and the
 * answer ends the run or starts it over.
 */
#include "console/dialogs.h"

#include <gtest/gtest.h>

#include "testkit/test_platform.h"

namespace {

using console::BoxLayout;
using console::Console;
using console::KeyEvent;
using testkit::Outcome;
using testkit::run_scenario;
using testkit::TestPlatform;

// The box glyphs take several bytes in UTF-8, so std::string(n, c) cannot repeat them; a count of
// 0 gives an empty string.
std::string times(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// The screen full of numbered lines, the last "line 24".
void fill_screen(Console& console) {
  console.clear_screen();
  for (int i = 1; i <= 24; ++i) {
    // Placing each line by its row needs no line end after row 24, so nothing scrolls before the
    // box is drawn.
    console.locate(i, 1);
    console.print("line " + std::to_string(i));
  }
}

TEST(TitleFrame, UsesRows1To23) {
  TestPlatform test;
  const Outcome out = run_scenario(test, "TEST", [](Console& console) { console::draw_title_frame(console); });
  // One corner, 78 bars and one corner fill the 80 columns.
  EXPECT_EQ(out.row(1), "╔" + times("═", 78) + "╗");
  for (int row = 2; row <= 22; ++row) EXPECT_EQ(out.row(row), "║" + std::string(78, ' ') + "║") << row;
  EXPECT_EQ(out.row(23), "╚" + times("═", 78) + "╝");
  EXPECT_EQ(out.row(24), "");
  EXPECT_EQ(out.screen.row(), 24);
  EXPECT_EQ(out.screen.column(), 1);
}

TEST(StartSequence, ClearsPlaysTheOpeningTuneThenDrawsTheFrame) {
  TestPlatform test;
  // Takes the number of tunes recorded by the time start_sequence returns; -1 remains if the body
  // never gets that far.
  int frame_rows_at_tune = -1;
  const Outcome out = run_scenario(test, "TEST", [&](Console& console) {
    // Leftover text, so that the blank rows checked below prove the screen was cleared before the
    // tune.
    console.print("old");
    console::start_sequence(console);
    frame_rows_at_tune = static_cast<int>(test.speaker.tunes.size());
  });
  ASSERT_EQ(test.speaker.tunes.size(), 1u);
  // The screen stays blank while the tune sounds; the frame comes after it.
  for (int row = 1; row <= 24; ++row) EXPECT_EQ(testkit::readable_row(test.speaker.screens[0], row), "") << row;
  // G G G E-flat, then F F F D, with their rests: the two strings as one.
  std::vector<double> sounding;
  // Rests are recorded with frequency 0 and are left out, which leaves two groups of four notes at
  // indexes 0 to 3 and 4 to 7.
  for (const auto& note : test.speaker.tunes[0])
    if (note.frequency > 0) sounding.push_back(note.frequency);
  ASSERT_EQ(sounding.size(), 8u);
  EXPECT_NEAR(sounding[0], 392.0, 0.01);
  EXPECT_NEAR(sounding[3], 311.13, 0.01);
  EXPECT_NEAR(sounding[4], 349.23, 0.01);
  EXPECT_NEAR(sounding[7], 293.66, 0.01);
  // The corner glyph is three bytes long, so this compares one column.
  EXPECT_EQ(out.row(1).substr(0, 3), "╔");
  EXPECT_EQ(frame_rows_at_tune, 1);
}

TEST(RunAgainBox, NarrowOverAFullScreenScrollsTwoRowsEachTime) {
  TestPlatform test;
  // F10 is held back until the last line is on the screen; otherwise the box could open over a
  // half-filled one. The "x" is no answer, so the run ends without an exit status.
  test.keyboard.f10_when(test.shows("line 24")).type("x");
  const Outcome out = run_scenario(test, "TEST", [](Console& console) {
    console::enable_run_again(console, {BoxLayout::narrow, false});
    fill_screen(console);
    for (;;) console.step_boundary();
  });
  EXPECT_FALSE(out.status);
  EXPECT_EQ(out.row(1), "line 5");  // moved up two rows, and two more after the wrong key
  EXPECT_EQ(out.row(16), "line 20");
  EXPECT_EQ(out.row(17), "line 21");
  // The remains of the first box above the new one.
  EXPECT_EQ(out.row(18), "line 22" + std::string(37, ' ') + "╔" + times("═", 30) + "╗");
  EXPECT_EQ(out.row(19), "line 23" + std::string(37, ' ') + "║ RUN THE PROGRAM FOR ANOTHER  ║");
  // The first box had its top on row 20 and moved up to row 18. The new top on row 20 covers its
  // third row, so only two rows of it remain.
  EXPECT_EQ(out.row(20), "line 24" + std::string(37, ' ') + "╔" + times("═", 30) + "╗");
  EXPECT_EQ(out.row(21), std::string(44, ' ') + "║ RUN THE PROGRAM FOR ANOTHER  ║");
  EXPECT_EQ(out.row(22), std::string(44, ' ') + "║  SET OF NUMBERS (Yes/No) ?   ║");
  EXPECT_EQ(out.row(23), std::string(44, ' ') + "╚" + times("═", 30) + "╝");
  EXPECT_EQ(out.row(24), "");
  // The box spans columns 45 to 76. Only the 30 columns inside, 46 to 75, are in reverse colours;
  // the frame keeps the normal ones.
  EXPECT_EQ(out.attribute(21, 46), console::reverse_colours);
  EXPECT_EQ(out.attribute(21, 45), console::normal_colours);
  EXPECT_EQ(out.attribute(22, 75), console::reverse_colours);
  EXPECT_EQ(out.attribute(22, 76), console::normal_colours);
  ASSERT_EQ(test.speaker.tunes.size(), 1u);  // the second music string for the wrong key
}

TEST(RunAgainBox, WideLayouts) {
  for (auto [layout, first_line] :
       {std::pair{BoxLayout::wide_scrolling, "line 3"}, std::pair{BoxLayout::wide_fixed, "line 1"}}) {
    TestPlatform test;
    test.keyboard.f10_when(test.shows("line 24")).type("N");
    const Outcome out = run_scenario(test, "TEST", [layout](Console& console) {
      console::enable_run_again(console, {layout, false});
      fill_screen(console);
      for (;;) console.step_boundary();
    });
    EXPECT_EQ(out.status, 0);
    EXPECT_EQ(out.row(1), first_line);
    EXPECT_EQ(out.row(21),
              (layout == BoxLayout::wide_fixed ? "line 21  " : "line 23  ") + std::string("╔") + times("═", 60) + "╗");
    // The nine columns left of the box hold single-byte text, so byte offset 9 is the box's left
    // edge at column 10.
    EXPECT_EQ(out.row(22).substr(9, std::string::npos),
              "║       RUN THE PROGRAM FOR ANOTHER SET OF NUMBERS (Yes/No) ?║");
    EXPECT_EQ(out.row(23).substr(9), "╚" + times("═", 60) + "╝");
    EXPECT_EQ(out.row(24), layout == BoxLayout::wide_fixed ? "line 24" : "");
  }
}

TEST(RunAgainBox, YesRestartsAndMayClearFirst) {
  for (bool clear : {false, true}) {
    TestPlatform test;
    test.keyboard.f10_when(test.shows("line 24")).type("Y");
    int passes = 0;
    const Outcome out = run_scenario(test, "TEST", [&](Console& console) {
      console::run_with_restarts([] {},
                                 [&] {
                                   if (++passes == 2) return;
                                   console::enable_run_again(console, {BoxLayout::wide_fixed, clear});
                                   fill_screen(console);
                                   for (;;) console.step_boundary();
                                 });
    });
    EXPECT_EQ(out.status, 0);
    EXPECT_EQ(passes, 2);
    EXPECT_EQ(out.row(1), clear ? "" : "line 1");
  }
}

// A lasting note (why a run prints no more) stays on row 25 under the box
// while it waits, in every layout and through a wrong key's redraw: it
// tells what the answer is about. Yes takes it away with the run, No with
// the program.
TEST(RunAgainBox, KeepsTheLastingNoteUnderIt) {
  const std::string note = " NO FURTHER COMBINATION ";
  for (const BoxLayout layout : {BoxLayout::narrow, BoxLayout::wide_scrolling, BoxLayout::wide_fixed}) {
    for (const char* answer : {"y", "n"}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(layout)) + answer);
      TestPlatform test;
      test.keyboard.press(KeyEvent::of(KeyEvent::Kind::f10)).type("x").type(answer);
      std::vector<std::string> under_box;
      // Called while the keyboard waits. It records the note only if the box is on the screen, at
      // most once per wait, so the wait for F10 adds nothing.
      test.keyboard.while_waiting = [&] {
        if (!test.display.shown) return;
        for (int row = 20; row <= 24; ++row) {
          if (testkit::readable_row(*test.display.shown, row).find("RUN THE PROGRAM") != std::string::npos) {
            under_box.push_back(test.display.lasting);
            return;
          }
        }
      };
      int passes = 0;
      const Outcome out = run_scenario(test, "TEST", [&](Console& console) {
        console::run_with_restarts([] {},
                                   [&] {
                                     if (++passes == 2) return;
                                     console::enable_run_again(console, {layout, false});
                                     console::LastingNote lasting(console);
                                     lasting.show(note);
                                     for (;;) console.wait_for_events();
                                   });
      });
      EXPECT_EQ(out.status, 0);
      // One entry for the wait before "x" and one for the wait after the redraw, before the
      // answer.
      EXPECT_EQ(under_box, (std::vector<std::string>{note, note}));
      // The note is set once and removed once; the redraw does not set it again.
      EXPECT_EQ(test.display.lasting_notes, (std::vector<std::string>{note, ""}));
    }
  }
}

TEST(YesNoPrompt, OnlyTheFourLettersAnswer) {
  TestPlatform test;
  // The first prompt refuses "a", the extended key and Enter, then takes "N"; the second takes "y"
  // at once. Three refusals make three redraws and three tunes, so neither opening a prompt nor
  // answering it adds one.
  test.keyboard.type("a").press(KeyEvent::of(KeyEvent::Kind::other_extended, 72)).type("\r").type("N").type("y");
  std::vector<bool> answers;
  int redraws = 0;
  run_scenario(test, "TEST", [&](Console& console) {
    answers.push_back(console::yes_no_prompt(console, console::first_music, [&] { ++redraws; }));
    answers.push_back(console::yes_no_prompt(console, console::first_music, [&] { ++redraws; }));
  });
  EXPECT_EQ(answers, (std::vector<bool>{false, true}));
  EXPECT_EQ(redraws, 3);
  EXPECT_EQ(test.speaker.tunes.size(), 3u);
}

TEST(KeyPause, TheTwoOrders) {
  for (bool key_first : {false, true}) {
    TestPlatform test;
    test.keyboard.type_ahead("ab").type("cd");
    std::string next;
    run_scenario(test, "TEST", [&](Console& console) {
      console.step_boundary();  // 'a' and 'b' are typed ahead
      // key_pause drops "a" and "b", then waits and takes "c", leaving "d". key_pause_key_first
      // takes "a" at once and drops "b", leaving "c".
      key_first ? console::key_pause_key_first(console) : console::key_pause(console);
      next = std::string(1, static_cast<char>(console.read_key().code));
    });
    EXPECT_EQ(next, key_first ? "c" : "d");
  }
}

TEST(DateHeader, WithAndWithoutTheSecondEmptyLine) {
  for (bool second : {false, true}) {
    TestPlatform test;
    const Outcome out = run_scenario(test, "TEST", [&](Console& console) {
      console.print("old");
      console::date_header(console, second);
    });
    EXPECT_EQ(out.row(1), "");
    EXPECT_EQ(out.row(2), " TODAY, 12-22-2026");
    // The date is on row 2, so the cursor stands on row 3, or on row 4 with the second empty line.
    EXPECT_EQ(out.screen.row(), second ? 4 : 3);
  }
}

}  // namespace
