// Plain mode: the programs driven by lines of input, their output as lines.

#include <gtest/gtest.h>

#include "console/console.h"
#include "console/cp437.h"
#include "console/dialogs.h"
#include "console/testing/test_platform.h"
#include "console/transcript.h"

namespace {

using console::Console;
using console::Transcript;
using console::testing::Outcome;
using console::testing::run_scenario;
using console::testing::TestPlatform;

// The lines a transcript writes, glyphs as UTF-8.
struct Lines {
  std::vector<std::string> lines;
  std::string glyph_text;
  Transcript transcript{[this](std::string_view line) { lines.emplace_back(line); },
                        [this](std::uint8_t glyph) -> std::string_view {
                          glyph_text = console::cp437_to_utf8(glyph);
                          return glyph_text;
                        }};
};

TEST(Transcript, LinesAsPrinted) {
  Lines out;
  console::Screen screen;
  screen.set_observer(&out.transcript);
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

// A screen copied for a look keeps no observer: it writes nothing.
TEST(Transcript, CopiesOfTheScreenDoNotReport) {
  Lines out;
  console::Screen screen;
  screen.set_observer(&out.transcript);
  console::Screen copy = screen;
  copy.put_text("not printed");
  copy.line_end();
  screen.put_text("printed");
  screen.line_end();
  EXPECT_EQ(out.lines, std::vector<std::string>{"printed\n"});
}

class PlainMode : public ::testing::Test {
 protected:
  PlainMode() {
    test.platform().plain = true;
    test.platform().interactive = false;
    test.platform().transcript = &out.transcript;
  }
  TestPlatform test;
  Lines out;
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

TEST_F(PlainMode, TheEndOfTheInputEndsTheProgramCleanly) {
  // The last line counts without its line end; then the input has ended.
  test.keyboard.type("7\r").type("8").press(console::KeyEvent::of(console::KeyEvent::Kind::input_ended));
  std::vector<int> numbers;
  const Outcome result = run_scenario(test, "SPRALIN", [&](Console& console) {
    for (;;) numbers.push_back(console.read_integer());
  });
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(numbers, (std::vector<int>{7, 8}));
  EXPECT_EQ(test.display.notes, std::vector<std::string>{"spralin: the input has ended"});
  EXPECT_EQ(out.lines, (std::vector<std::string>{"? 7\n", "? 8\n"}));
}

TEST_F(PlainMode, AProgramThatOnlyWaitsEndsWithTheInput) {
  test.keyboard.type("leftover\r").press(console::KeyEvent::of(console::KeyEvent::Kind::input_ended));
  const Outcome result = run_scenario(test, "TAMBER", [&](Console& console) {
    console.show_note(" SYSTEM COMPLETE ");
    for (;;) console.wait_for_events(std::chrono::seconds(1));
  });
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(test.display.lasting, " SYSTEM COMPLETE ");
}

}  // namespace
