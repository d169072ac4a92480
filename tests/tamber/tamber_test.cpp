// TAMBER's flow on the test platform: help screens, the data-file question,
// the parameter screen, the run, the note when nothing more can be printed,
// and the restart.

#include "tamber/tamber.h"

#include <gtest/gtest.h>

#include <thread>

#include "console/program.h"
#include "reference/tamber_coverage.h"
#include "reference/tamber_whole_runs.h"
#include "six_number/no_more_note.h"
#include "tamber/complete_note.h"
#include "testkit/allocations/failing_allocations.h"
#include "testkit/plain_output.h"
#include "testkit/program_scenario.h"
#include "testkit/tamber_drawings.h"

namespace {

using console::KeyEvent;
using namespace testkit;  // the test platform, scenarios and their screens

const char* const data_question = "IS Data FILE CREATED/UPDATED ON THIS DISK (Yes/No) ? ";

class TamberProgram : public ::testing::Test, protected ProgramScenario {
 protected:
  TamberProgram() : ProgramScenario("TAMBER", tamber::run) {}
};

std::string printed(const TestPlatform& test) { return test.printer.printed + test.printer.pending; }

int count_of(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST_F(TamberProgram, AWrongKeyRedrawsTheWholeSecondHelpScreen) {
  test.keyboard.type(" ");
  test.keyboard.press(KeyEvent::of(KeyEvent::Kind::printer_echo));
  test.keyboard.type("x");  // then the question waits again: the script ends
  const Outcome out = run();
  EXPECT_FALSE(out.status);
  // The opening tune, then the first music string alone.
  ASSERT_EQ(test.speaker.tunes.size(), 2u);
  // Echo came on at the wrong key: what was drawn after it is the whole screen.
  const std::string paper = printed(test);
  EXPECT_EQ(count_of(paper, "THE PROGRAM NEEDS A FEW HOURS TO GENERATE ALL THE COMBINATIONS"), 1);
  EXPECT_EQ(count_of(paper, "YOU ALREADY CREATED THE 'Data' FILE; NOW, COPY IT TO THIS DISK."), 1);
  EXPECT_EQ(count_of(paper, data_question), 1);
  EXPECT_EQ(out.row(1).substr(0, 3), "╔");
  EXPECT_EQ(out.row(4), framed_row(10, "THE PROGRAM NEEDS A FEW HOURS TO GENERATE ALL THE COMBINATIONS"));
  EXPECT_EQ(out.row(8), framed_row(10, "ANY OTHER COMBS TO MEET THE MINIMUM GUARANTEE. PRESS <Ctrl><Break>."));
  EXPECT_EQ(out.row(20), framed_row(15, data_question));
  EXPECT_EQ(out.attribute(20, 15), console::reverse_colours);
  EXPECT_EQ(out.attribute(20, 14), console::normal_colours);
}

TEST_F(TamberProgram, FirstHelpScreenAndNoAtTheDataFileQuestion) {
  {
    TestPlatform first;  // the first help screen, waiting for its key
    const Outcome out = run(first);
    EXPECT_EQ(out.row(4), framed_row(10, "TAMBER.EXE HAS 2 SPECIAL CAPABILITIES:"));
    EXPECT_EQ(out.row(20), framed_row(10, " TYPE HOW MANY PAST DRAWINGS TO USE."));
    EXPECT_EQ(out.row(22), framed_row(10, "        (Press a key to continue...)"));
  }
  test.keyboard.type(" n");
  const Outcome out = run();
  EXPECT_EQ(out.status, 0);
  EXPECT_EQ(out.row(1), "");
  EXPECT_EQ(out.row(2), "         PLEASE COPY THE data FILE ONTO THIS DISK! WHEN DONE, RUN THE PROGRAM AG");
  EXPECT_EQ(out.row(3), "AIN...");
}

TEST_F(TamberProgram, F10OnAHelpScreenLeadsToTheParameterScreen) {
  test.keyboard.press(KeyEvent::of(KeyEvent::Kind::f10));
  test.keyboard.type(" y49\r");  // the pause's key, Yes in the box, the first answer
  // The "y" answers the box, not the data-file question of the next screen.
  const auto box = test.shows("RUN THE PROGRAM FOR ANOTHER");
  bool box_asked = false;
  test.keyboard.while_waiting = [&] { box_asked = box_asked || box(); };
  const Outcome out = run();
  EXPECT_FALSE(out.status);
  EXPECT_TRUE(box_asked);
  ASSERT_EQ(test.speaker.tunes.size(), 1u);  // the opening tune only
  EXPECT_EQ(out.row(2), framed_row(7, "PLEASE TURN YOUR PRINTER ON AND PRESS SIMULTANEOUSLY <Ctrl><Prnt Scrn>"));
  EXPECT_EQ(out.row(3), framed_row(7, " -- IF YOU WANT A HARD COPY OF THE COMBINATIONS GENERATED."));
  EXPECT_EQ(out.row(4), framed_row(10, "HOW MANY NUMBERS HAS YOUR LOTTO GAME: ? 49"));
  EXPECT_EQ(out.row(6), framed_row(10, "HOW MANY PAST DRAWINGS TO USE (RECOMM.: HUNDREDS): ?"));
  // The first question, its "? " and the answer in reverse, the next normal.
  EXPECT_EQ(out.attribute(4, 10), console::reverse_colours);
  EXPECT_EQ(out.attribute(4, 50), console::reverse_colours);
  EXPECT_EQ(out.attribute(6, 10), console::normal_colours);
  EXPECT_EQ(out.row(22), framed_row(2, ""));  // no box left
}

// The whole system of a small game at the clock of the test platform, as
// the rules print it (drawn for two periods of the random source, more than
// a run takes to find its state repeated).
std::vector<six_number::Combination> system_of(int game_size, double seconds) {
  base::RandomSource random;
  random.reseed(static_cast<double>(static_cast<float>(seconds)));
  tamber::reference::ReferenceRun rules({static_cast<std::int16_t>(game_size), 0, 0, 0, 0, 0},
                                        drawings::DrawingsTable(6, 0), random);
  tamber::reference::run_quickly(rules, std::uint64_t{2} << 24);
  return rules.printed;
}

// Line n as the screen shows it.
std::string screen_line(const six_number::Combination& row, std::size_t n) {
  std::string line;
  for (const auto v : row) line += " " + std::to_string(v) + " ";
  return line + " ( " + std::to_string(n) + " )";
}

// The share of all draws with four numbers in one of the lines, in per cent
// to three decimals, rounded down, counted draw by draw.
std::string share_of_draws(int game_size, const std::vector<six_number::Combination>& lines) {
  const auto count = tamber::reference::reference_count(game_size, lines);
  const auto thousandths = static_cast<long>(count.covered * 100'000 / count.total);
  const std::string decimals = std::to_string(1000 + thousandths % 1000).substr(1);
  return std::to_string(thousandths / 1000) + "." + decimals;
}

// The scripted keys, except that while the note says the draws are being
// counted a wait for keys finds none and takes its time, as a user who
// waits for the share would.
struct PatientKeyboard : console::Keyboard {
  PatientKeyboard(ScriptedKeyboard& keys, const RecordingDisplay& display) : keys(keys), display(display) {}
  std::optional<KeyEvent> read(std::chrono::milliseconds timeout) override {
    if (timeout.count() > 0 && display.lasting.find("COUNTING") != std::string::npos) {
      ++waits;
      std::this_thread::sleep_for(timeout);
      return std::nullopt;
    }
    return keys.read(timeout);
  }
  ScriptedKeyboard& keys;
  const RecordingDisplay& display;
  int waits = 0;
};

// TAMBER on the test platform with a PatientKeyboard, the keyboard looked at
// every 2 ms, and the given starter of its threads.
Outcome run_patiently(TestPlatform& test, base::WorkerStarter start_thread = base::start_worker) {
  PatientKeyboard patient(test.keyboard, test.display);
  console::Platform platform{test.display, patient, test.speaker, test.clock, test.shell, test.printer};
  platform.keyboard_interval = std::chrono::milliseconds(2);
  platform.start_thread = std::move(start_thread);
  Outcome out;
  out.status = console::run_program(platform, "TAMBER", tamber::run);
  out.screen = test.display.last_screen;
  return out;
}

TEST_F(TamberProgram, ACompleteSystemWaitsWithItsNoteAndF10StillWorks) {
  directory.write_file("DATA", "");
  test.keyboard.type(" y10\r0\r0\r0\r0\r0\r ");
  // Typed ahead: only a waiting read takes it, so the F10 box can open only
  // once the program waits for events with nothing left to draw.
  test.keyboard.press(KeyEvent::of(KeyEvent::Kind::f10));
  test.keyboard.type("n");
  const Outcome out = run_patiently(test);
  EXPECT_EQ(out.status, 0);
  EXPECT_TRUE(test.keyboard.empty());

  const auto lines = system_of(10, test.clock.seconds);
  ASSERT_GT(lines.size(), 2u);
  ASSERT_LT(lines.size(), 18u);
  // From row 4, moved up two rows by the box.
  for (std::size_t i = 0; i < lines.size(); ++i)
    EXPECT_EQ(out.row(static_cast<int>(i) + 2), screen_line(lines[i], i + 1)) << i;
  EXPECT_EQ(out.row(static_cast<int>(lines.size()) + 2), "");

  const std::string n = std::to_string(lines.size());
  const std::vector<std::string> notes = {
      " SYSTEM COMPLETE: " + n + " LINES, COUNTING THE DRAWS COVERED... ",
      " SYSTEM COMPLETE: " + n + " LINES, 4 OF 6 GUARANTEED FOR " + share_of_draws(10, lines) + "% OF ALL DRAWS ", ""};
  EXPECT_EQ(test.display.lasting_notes, notes);
  EXPECT_LE(notes[1].size(), 80u);
}

// The count of the share fails: its thread cannot start, or it finds no
// memory for its tables. The note says so, at the terminal and in plain
// mode (where the program then ends with its input), instead of counting
// for ever.
TEST_F(TamberProgram, AShareThatCannotBeCountedIsReportedOnTheNote) {
  struct Case {
    const char* what;
    base::WorkerStarter start;
    const char* why;
  } cases[] = {
      {"no thread", testkit::starter_without_thread(), "NO THREAD"},
      {"no memory for the thread", testkit::starter_without_memory_for_thread(), "OUT OF MEMORY"},
      {"no memory for the count's tables", testkit::starter_without_memory(), "OUT OF MEMORY"},
  };
  // Every case makes the same run: the same answers, a new platform's clock.
  const std::string n = std::to_string(system_of(10, FixedClock().seconds).size());
  directory.write_file("DATA", "");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      TestPlatform terminal;
      terminal.keyboard.type(" y10\r0\r0\r0\r0\r0\r ");
      terminal.keyboard.press(KeyEvent::of(KeyEvent::Kind::f10));
      terminal.keyboard.type("n");
      EXPECT_EQ(run_patiently(terminal, c.start).status, 0);
      const std::vector<std::string> notes = {
          " SYSTEM COMPLETE: " + n + " LINES, COUNTING THE DRAWS COVERED... ",
          " SYSTEM COMPLETE: " + n + " LINES, DRAWS COVERED NOT COUNTED (" + c.why + ") ", ""};
      EXPECT_EQ(terminal.display.lasting_notes, notes);
      EXPECT_TRUE(terminal.keyboard.empty());
    }
    TestPlatform plain;
    PlainOutput output;
    output.attach(plain);
    plain.platform().start_thread = c.start;
    plain.keyboard.type("\ry\r10\r0\r0\r0\r0\r0\r\r").press(KeyEvent::of(KeyEvent::Kind::input_ended));
    const Outcome out = run(plain);
    EXPECT_EQ(out.status, 0);
    ASSERT_FALSE(plain.display.lasting_notes.empty());
    EXPECT_NE(plain.display.lasting_notes.front().find("DRAWS COVERED NOT COUNTED (" + std::string(c.why) + ")"),
              std::string::npos);
  }
  // The longest: eight digits of lines (a run draws at most 2^24 candidates).
  EXPECT_LE(tamber::uncounted_note(16777216, "OUT OF MEMORY").size(), 80u);
  EXPECT_LE(tamber::uncounted_note(16777216, "INTERNAL ERROR").size(), 80u);
}

TEST_F(TamberProgram, F10ActsAtOnceWhenTheSystemIsComplete) {
  directory.write_file("DATA", "");
  test.platform().keyboard_interval = std::chrono::milliseconds(2);
  test.keyboard.type(" y8\r0\r0\r0\r0\r0\r ");
  test.keyboard.press(KeyEvent::of(KeyEvent::Kind::f10));
  test.keyboard.type("y");  // back to the parameter screen; the script ends there
  const Outcome out = run();
  EXPECT_FALSE(out.status);
  // F10 was taken at the first wait, the count finished or not; the restart
  // clears the note.
  ASSERT_GE(test.display.lasting_notes.size(), 2u);
  EXPECT_EQ(test.display.lasting_notes.front(), " SYSTEM COMPLETE: 1 LINE, COUNTING THE DRAWS COVERED... ");
  EXPECT_EQ(test.display.lasting_notes.back(), "");
  EXPECT_EQ(out.row(4), framed_row(10, "HOW MANY NUMBERS HAS YOUR LOTTO GAME: ?"));
}

TEST_F(TamberProgram, AfterYesTheCountStartsAtOneAgain) {
  directory.write_file("DATA", testkit::data_file_text(testkit::random_drawings(20, 49, 3)));
  test.keyboard.type(" y49\r20\r1\r5\r10\r10\r ");
  test.keyboard.f10_when(test.shows("( 3 )"));
  test.keyboard.type("y");
  test.keyboard.type("49\r0\r0\r0\r0\r0\r ");
  test.keyboard.f10_when(test.shows("( 2 )"));
  test.keyboard.type("n");
  const Outcome out = run();
  EXPECT_EQ(out.status, 0);
  // The second run's lines start at 1 again on row 4 (row 2 once the box
  // has moved the screen up two rows).
  EXPECT_EQ(out.row(1), "");
  EXPECT_EQ(out.row(2).substr(out.row(2).size() - 5), "( 1 )");
  EXPECT_EQ(out.row(3).substr(out.row(3).size() - 5), "( 2 )");
  EXPECT_TRUE(test.display.lasting_notes.empty());  // neither run was complete
}

// Also with past drawings and every block in use: the tables of the
// eliminations are sized by the game, which must not turn a negative size
// into a huge one.
TEST_F(TamberProgram, AGameOfFewerThanSixNumbersIsCompleteAtOnce) {
  struct Case {
    int game_size;
    const char* answers;  // drawings used and the four blocks
    const char* why;      // on the note
  } cases[] = {
      {5, "0\r0\r0\r0\r0\r", "HAS NO SIX DIFFERENT NUMBERS"},
      {5, "20\r2\r5\r10\r15\r", "HAS NO SIX DIFFERENT NUMBERS"},
      {0, "20\r2\r5\r10\r15\r", "HAS NO NUMBERS"},
      {-1, "20\r2\r5\r10\r15\r", "HAS NO NUMBERS"},
      {-2, "20\r0\r5\r10\r15\r", "HAS NO NUMBERS"},
      {-49, "20\r2\r5\r10\r15\r", "HAS NO NUMBERS"},
      {-32768, "20\r2\r5\r10\r15\r", "HAS NO NUMBERS"},
  };
  directory.write_file("DATA", testkit::data_file_text(testkit::random_drawings(20, 49, 7)));
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.game_size) + ", " + c.answers);
    TestPlatform t;
    t.keyboard.type(" y" + std::to_string(c.game_size) + "\r" + c.answers + " ");
    t.keyboard.press(KeyEvent::of(KeyEvent::Kind::f10));
    t.keyboard.type("n");
    const Outcome out = run(t);
    EXPECT_EQ(out.status, 0);
    ASSERT_EQ(t.display.lasting_notes.size(), 2u);
    EXPECT_EQ(t.display.lasting_notes[0],
              " SYSTEM COMPLETE: 0 LINES, A GAME OF " + std::to_string(c.game_size) + " " + c.why + " ");
    EXPECT_EQ(t.display.lasting_notes[1], "");
    for (const std::string& row : out.rows()) EXPECT_EQ(row.find("( 1 )"), std::string::npos) << row;
  }
  EXPECT_LE(tamber::too_few_numbers_note(-32768).size(), 80u);
}

// A game of six whose generator's steps trap it before a first line (at
// 10:00:00 the first four draws are 1, 5, 2, 6: the fifth can only be 3 or
// 4, and the sixth is then the other, next to the fifth) has no system: the
// note says that no combination can be generated, as MARLEK's does. Where
// the first candidate completes (00:00:00, 12:00:00) its one line is the
// system.
TEST_F(TamberProgram, AGameOfSixThatCannotDrawALineSaysSo) {
  struct Case {
    double seconds;
    bool one_line;
  } cases[] = {{36000, false}, {0, true}, {43200, true}};
  directory.write_file("DATA", "");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    TestPlatform t;
    t.clock.seconds = c.seconds;
    t.keyboard.type(" y6\r0\r0\r0\r0\r0\r ");
    t.keyboard.press(KeyEvent::of(KeyEvent::Kind::f10));
    t.keyboard.type("n");
    const Outcome out = run_patiently(t);
    EXPECT_EQ(out.status, 0);
    ASSERT_FALSE(t.display.lasting_notes.empty());
    int lines = 0;
    for (const std::string& row : out.rows()) lines += row.find("( 1 )") != std::string::npos;
    if (c.one_line) {
      EXPECT_EQ(lines, 1);
      EXPECT_EQ(t.display.lasting_notes.front(), tamber::counting_note(1));
    } else {
      EXPECT_EQ(lines, 0);
      EXPECT_EQ(t.display.lasting_notes, (std::vector<std::string>{six_number::no_more_note, ""}));
    }
  }
}

// A game of one to five numbers has too few for a line; one of 0 or fewer
// has no numbers at all.
TEST(TamberNote, SaysWhyAGameHasNoLine) {
  struct Case {
    int game_size;
    const char* note;
  } cases[] = {
      {5, " SYSTEM COMPLETE: 0 LINES, A GAME OF 5 HAS NO SIX DIFFERENT NUMBERS "},
      {1, " SYSTEM COMPLETE: 0 LINES, A GAME OF 1 HAS NO SIX DIFFERENT NUMBERS "},
      {0, " SYSTEM COMPLETE: 0 LINES, A GAME OF 0 HAS NO NUMBERS "},
      {-10, " SYSTEM COMPLETE: 0 LINES, A GAME OF -10 HAS NO NUMBERS "},
  };
  for (const Case& c : cases) EXPECT_EQ(tamber::too_few_numbers_note(c.game_size), c.note);
}

}  // namespace

namespace {

// A row of the screen that starts with the text, 0 when none.
int row_starting(const Outcome& out, const std::string& text) {
  for (int r = 1; r <= 24; ++r)
    if (out.row(r).rfind(text, 0) == 0) return r;
  return 0;
}

TEST_F(TamberProgram, LoadFailuresEndThroughTheFatalReport) {
  struct Case {
    const char* what;
    const char* keys;
    const char* data;  // nullptr: no DATA file
    std::string message;
  } cases[] = {
      {"negative drawings_used", " y49\r-1\r0\r0\r0\r0\r k", "1,2,3,4,5,6\r\n", "Subscript out of range"},
      {"no DATA file, even for 0 drawings", " y49\r0\r0\r0\r0\r0\r k", nullptr, "File not found"},
      {"fewer drawings than asked for", " y49\r2\r0\r0\r0\r0\r k", "1,2,3,4,5,6\r\n", "Input past end of file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TemporaryWorkingDirectory here;
    if (c.data) here.write_file("DATA", c.data);
    TestPlatform t;
    t.keyboard.type(c.keys);
    const Outcome out = run(t);
    EXPECT_EQ(out.status, 1);
    EXPECT_NE(row_starting(out, c.message + " in module TAMBER   at address "), 0);
  }
}

// The run's tables (here the first of them, the generator's 2 MiB of
// states seen) cannot be had: the fatal error report, not an escape.
TEST_F(TamberProgram, ARunWithoutMemoryForItsTablesEndsThroughTheFatalReport) {
  directory.write_file("DATA", "");
  test.keyboard.type(" y49\r0\r0\r0\r0\r0\r k");
  std::optional<Outcome> out;
  {
    const testkit::FailingAllocations large_ones(std::size_t{1} << 20);
    out = run();
    EXPECT_GT(large_ones.refused(), 0u);
  }
  EXPECT_EQ(out->status, 1);
  EXPECT_NE(row_starting(*out, "Out of memory in module TAMBER   at address 1A20:0410"), 0);
  EXPECT_TRUE(test.keyboard.empty());
}

}  // namespace
