// Plain mode: the programs driven by lines of input, their output as lines.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "console/console.h"
#include "console/cp437.h"
#include "console/dialogs.h"
#include "console/transcript.h"
#include "testkit/plain_output.h"
#include "testkit/test_platform.h"

namespace {

using console::Console;
using testkit::Outcome;
using testkit::run_scenario;
using testkit::TestPlatform;

using testkit::PlainOutput;

TEST(Transcript, LinesAsPrinted) {
  PlainOutput out;
  console::Screen screen;
  screen.add_observer(&out.transcript);
  screen.locate(4, 10);
  screen.put_text("HOW MANY: ");
  screen.put_text("? 49");
  screen.line_end();
  screen.line_end();  // an empty row: decoration, left out
  screen.locate(6, 1);
  screen.put_text("A");
  screen.locate(6, 5);  // ahead on the row: blanks between
  screen.put_text("B");
  screen.locate(6, 2);  // back on the row: a new line
  screen.put_text("C");
  screen.locate(24, 79);
  screen.put_text("xyz");  // runs over the end of the row, which scrolls
  screen.line_end();
  screen.put_text(console::box_edge(console::glyph_top_left, 78, console::glyph_top_right));
  screen.line_end();
  screen.put_text("end");
  out.transcript.flush();
  EXPECT_EQ(out.lines, (std::vector<std::string>{"         HOW MANY: ? 49\n", "A   B\n", " C\n",
                                                 std::string(78, ' ') + "xy\n", "z\n", "end\n"}));
}

// A box leaves no glyph: text inside it keeps its column, a side after the
// text adds nothing, and edges and empty rows are left out.
TEST(Transcript, BoxesLeaveOnlyTheirText) {
  struct Case {
    const char* what;
    int column;
    std::string text;
    std::vector<std::string> expected;
  };
  const std::string side(1, console::glyph_vertical);
  const Case cases[] = {
      {"a box row", 45, side + " RUN THE PROGRAM  " + side, {std::string(46, ' ') + "RUN THE PROGRAM  \n"}},
      {"a side between", 1, "A" + side + "B", {"A B\n"}},
      {"an edge", 1, console::box_edge(console::glyph_top_left, 78, console::glyph_top_right), {}},
      {"sides only", 1, side + "   " + side, {}},
      {"the first and the last box glyph",
       1,
       "A\xB3"
       "B\xDA"
       "C",
       {"A B C\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlainOutput out;
    console::Screen screen;
    screen.add_observer(&out.transcript);
    screen.locate(5, c.column);
    screen.put_text(c.text);
    screen.line_end();
    EXPECT_EQ(out.lines, c.expected);
  }
}

// The end of a line of output is a line even when nothing stands on it; a
// plain line end of an empty row is left out.
TEST(Transcript, LinesOfOutputStayWhenEmpty) {
  PlainOutput out;
  console::Screen screen;
  screen.add_observer(&out.transcript);
  screen.line_end();
  screen.output_line_end();
  screen.put_text(" 7 ");
  screen.output_line_end();
  screen.output_line_end();
  screen.line_end();
  EXPECT_EQ(out.lines, (std::vector<std::string>{"\n", " 7 \n", "\n"}));
}

// A begun line shown while the program waits goes out once; its end
// follows with the rest of the line.
TEST(Transcript, ABegunLineIsShownOnceAndEndedLater) {
  PlainOutput out;
  console::Screen screen;
  screen.add_observer(&out.transcript);
  out.transcript.show_begun();  // nothing begun
  screen.put_text("   ");
  out.transcript.show_begun();  // only blanks: nothing to show
  EXPECT_EQ(out.transcript.begun(), "");
  screen.put_text("HOW MANY: ? ");
  EXPECT_EQ(out.transcript.begun(), "   HOW MANY: ? ");
  out.transcript.show_begun();
  out.transcript.show_begun();
  screen.put_text("49");
  screen.line_end();
  screen.put_text("KEY ? ");
  out.transcript.show_begun();
  screen.locate(3, 1);  // no line end: the next row ends it
  screen.put_text("next");
  out.transcript.flush();
  EXPECT_EQ(out.lines, (std::vector<std::string>{"   HOW MANY: ? ", "49\n", "KEY ? ", "\n", "next\n"}));
}

// Finished lines wait in the block until it holds `block` bytes, and then
// go out in one write; deliver() hands over the rest, a shown part of the
// begun line included, and flush() ends the begun line too.
TEST(Transcript, LinesGoOutInBlocks) {
  std::vector<std::string> writes;
  console::GlyphBytes ascii;
  for (int c = 0; c < 256; ++c) ascii[static_cast<std::size_t>(c)] = std::string(1, static_cast<char>(c));
  console::Transcript transcript([&](std::string_view text) { writes.emplace_back(text); }, ascii, 12);
  console::Screen screen;
  screen.add_observer(&transcript);
  for (const char* line : {"one", "two", "three", "four"}) {
    screen.put_text(line);
    screen.line_end();
  }
  EXPECT_EQ(writes, std::vector<std::string>{"one\ntwo\nthree\n"});
  screen.put_text("? ");
  transcript.show_begun();
  EXPECT_EQ(writes.size(), 1u);
  transcript.deliver();
  transcript.deliver();  // nothing held: no write
  screen.put_text("7");
  transcript.flush();
  EXPECT_EQ(writes, (std::vector<std::string>{"one\ntwo\nthree\n", "four\n? ", "7\n"}));

  // Lines that fill the block to the byte go out with the last of them.
  std::vector<std::string> exact_writes;
  console::Transcript exact([&](std::string_view text) { exact_writes.emplace_back(text); }, ascii, 12);
  console::Screen exact_screen;
  exact_screen.add_observer(&exact);
  for (const char* line : {"one", "two", "six"}) {
    exact_screen.put_text(line);
    exact_screen.line_end();
  }
  EXPECT_EQ(exact_writes, std::vector<std::string>{"one\ntwo\nsix\n"});
}

// A screen copied for a look keeps no observer: it writes nothing.
TEST(Transcript, CopiesOfTheScreenDoNotReport) {
  PlainOutput out;
  console::Screen screen;
  screen.add_observer(&out.transcript);
  console::Screen copy = screen;
  copy.put_text("not printed");
  copy.line_end();
  screen.put_text("printed");
  screen.line_end();
  EXPECT_EQ(out.lines, std::vector<std::string>{"printed\n"});
}

class PlainMode : public ::testing::Test {
 protected:
  PlainMode() { out.attach(test); }
  TestPlatform test;
  PlainOutput out;
};

TEST_F(PlainMode, EveryPromptTakesOneLine) {
  // A key prompt takes the first character of its line, an empty line is
  // Enter; keys are never discarded as typed ahead; a number takes its line.
  test.keyboard.type("xyz\r").type("\r").type("n and more\r").type("12\r");
  std::vector<int> keys;
  int number = 0;
  const Outcome result = run_scenario(test, "TEST", [&](Console& console) {
    console.discard_keys();
    keys.push_back(console.read_key().code);
    console.discard_keys();
    keys.push_back(console.read_key().code);
    console.print("Q");
    keys.push_back(console::yes_no_prompt(console, console::first_music, [] {}) ? 'y' : 'n');
    console.print("N");
    number = console.read_integer();
  });
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(keys, (std::vector<int>{'x', 13, 'n'}));
  EXPECT_EQ(number, 12);
  EXPECT_EQ(out.lines, (std::vector<std::string>{"QN? 12\n"}));
}

// The question stands begun, its "? " included, when the program asks the
// display to show it, before the answer is read.
TEST_F(PlainMode, TheQuestionIsShownBeforeItsAnswerIsRead) {
  test.display.on_awaiting_answer = [this] { out.transcript.show_begun(); };
  test.keyboard.type("12\r").type("y\r");
  const Outcome result = run_scenario(test, "TEST", [&](Console& console) {
    console.print("HOW MANY: ");
    console.read_integer();
    console.print("READY (Y/N) ? ");
    console.read_key();
  });
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(test.display.answers_awaited, 2);
  EXPECT_EQ(out.lines, (std::vector<std::string>{"HOW MANY: ? ", "12\n", "READY (Y/N) ? "}));
}

TEST_F(PlainMode, TheFatalErrorReportGoesToStandardError) {
  const Outcome result = run_scenario(test, "TEST", [&](Console& console) {
    console.print_line("RETRIEVING DATA...");
    console.print("half a line");
    console::raise_fatal("File not found", 0x2C10'0110);
  });
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(test.display.short_notes,
            std::vector<std::string>{"File not found in module TEST     at address 2C10:0110"});
  EXPECT_EQ(out.lines, std::vector<std::string>{"RETRIEVING DATA...\n"});
  EXPECT_EQ(out.transcript.begun(), "half a line");  // no line end was printed
}

// An entry takes 255 characters; a longer line is cut, and a note says so.
TEST_F(PlainMode, ALineLongerThanAnEntryTakesIsCutWithANote) {
  test.keyboard.type(std::string(300, '0') + "\r")
      .type(std::string(255, '0') + "\r")
      .type(std::string(300, 'y') + "\r");
  const Outcome result = run_scenario(test, "SPRALIN", [&](Console& console) {
    console.read_integer();
    console.read_integer();  // exactly as long as an entry takes
    console.read_key();      // an answer of one key: nothing to say
  });
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(test.display.short_notes,
            std::vector<std::string>{"spralin: an input line of more than 255 characters was cut to 255"});
  // The echo of the first answer runs over four rows.
  std::string first;
  for (std::size_t i = 0; i < 4 && i < out.lines.size(); ++i) first += out.lines[i];
  EXPECT_EQ(first, "? " + std::string(78, '0') + "\n" + std::string(80, '0') + "\n" + std::string(80, '0') + "\n" +
                       std::string(17, '0') + "\n");
}

TEST_F(PlainMode, TheEndOfTheInputEndsTheProgramCleanly) {
  // The last line counts without its line end; then the input has ended.
  test.keyboard.type("7\r").type("8").press(console::KeyEvent::of(console::KeyEvent::Kind::input_ended));
  std::vector<int> numbers;
  const Outcome result = run_scenario(test, "SPRALIN", [&](Console& console) {
    for (;;) numbers.push_back(console.read_integer());
  });
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(numbers, (std::vector<int>{7, 8}));
  EXPECT_EQ(test.display.short_notes, std::vector<std::string>{"spralin: the input has ended"});
  EXPECT_EQ(out.lines, (std::vector<std::string>{"? 7\n", "? 8\n"}));
}

// The real display of plain mode holds the lines until it is told that the
// program waits: every wait tells it first (a render), also a wait while a
// thread of the program works (TAMBER's count of its share).
TEST_F(PlainMode, EveryWaitShowsWhatWasPrintedFirst) {
  using namespace std::chrono_literals;
  struct Case {
    const char* what;
    std::function<void(Console&)> wait;
  };
  const Case cases[] = {
      {"a wait while working", [](Console& console) { console.wait_while_working(1ms); }},
      {"a wait for events", [](Console& console) { console.wait_for_events(1ms); }},
      {"a tune", [](Console& console) { console.play("L64 C"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestPlatform plain;
    PlainOutput output;
    output.attach(plain);
    long before = 0;
    run_scenario(plain, "TEST", [&](Console& console) {
      console.print_line("A LINE");
      before = plain.display.renders;
      c.wait(console);
      EXPECT_GT(plain.display.renders, before);
    });
  }
}

TEST_F(PlainMode, AProgramThatOnlyWaitsEndsWithTheInput) {
  test.keyboard.type("leftover\r").press(console::KeyEvent::of(console::KeyEvent::Kind::input_ended));
  const Outcome result = run_scenario(test, "TAMBER", [&](Console& console) {
    console.lasting_note(" SYSTEM COMPLETE ");
    for (;;) console.wait_for_events(std::chrono::seconds(1));
  });
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(test.display.lasting, " SYSTEM COMPLETE ");
}

}  // namespace
