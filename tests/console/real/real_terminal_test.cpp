// The pure parts of the terminal: key decoding and the keys' escape
// sequences, the keys of a window too small for the screen, glyph
// stand-ins and the last screen written out as text.

#include <gtest/gtest.h>

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include <chrono>
#include <deque>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "console/real/io/cell_style.h"
#include "console/real/io/glyph_table.h"
#include "console/real/io/screen_dump.h"
#include "console/real/terminal/escape_sequences.h"
#include "console/real/terminal/key_decoding.h"
#include "console/real/terminal/small_window_keys.h"

namespace console {
namespace {

using Kind = KeyEvent::Kind;

TEST(KeyDecoding, TerminalInputBecomesConsoleKeys) {
  struct Case {
    const char* what;
    bool is_key_code;
    std::uint32_t value;
    std::optional<KeyEvent> expected;
  };
  // clang-format off
  const Case cases[] = {
      {"letter", false, 'a', KeyEvent::character('a')},
      {"CR", false, '\r', KeyEvent::character(13)},
      {"LF", false, '\n', KeyEvent::character(13)},
      {"KEY_ENTER", true, KEY_ENTER, KeyEvent::character(13)},
      {"DEL", false, 127, KeyEvent::character(8)},
      {"Ctrl-H", false, 8, KeyEvent::character(8)},
      {"KEY_BACKSPACE", true, KEY_BACKSPACE, KeyEvent::character(8)},
      {"Esc", false, 27, KeyEvent::character(27)},
      {"Ctrl-Z", false, 26, KeyEvent::character(26)},
      {"Ctrl-C", false, 3, KeyEvent::of(Kind::ctrl_break)},
      {"Ctrl-P", false, 16, KeyEvent::of(Kind::printer_echo)},
      {"F10", true, static_cast<std::uint32_t>(KEY_F(10)), KeyEvent::of(Kind::f10, 68)},
      {"left", true, KEY_LEFT, KeyEvent::of(Kind::left, 75)},
      {"right", true, KEY_RIGHT, KeyEvent::of(Kind::right, 77)},
      {"home", true, KEY_HOME, KeyEvent::of(Kind::home, 71)},
      {"end", true, KEY_END, KeyEvent::of(Kind::end, 79)},
      {"find, where Home is", true, KEY_FIND, KeyEvent::of(Kind::home, 71)},
      {"select, where End is", true, KEY_SELECT, KeyEvent::of(Kind::end, 79)},
      {"delete", true, KEY_DC, KeyEvent::of(Kind::delete_key, 83)},
      {"up", true, KEY_UP, KeyEvent::of(Kind::other_extended, 72)},
      {"F1", true, static_cast<std::uint32_t>(KEY_F(1)), KeyEvent::of(Kind::other_extended, 59)},
      {"F12", true, static_cast<std::uint32_t>(KEY_F(12)), KeyEvent::of(Kind::other_extended, 134)},
      {"Shift-F1", true, static_cast<std::uint32_t>(KEY_F(13)), KeyEvent::of(Kind::other_extended, 84)},
      {"Shift-F10", true, static_cast<std::uint32_t>(KEY_F(22)), KeyEvent::of(Kind::other_extended, 93)},
      {"resize", true, KEY_RESIZE, KeyEvent::of(Kind::resize)},
      {"e acute", false, 0xE9, KeyEvent::character(130)},
      {"no glyph in code page 437", false, 0x4E00, std::nullopt},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(decode_key(c.is_key_code, c.value), c.expected) << c.what;
  }
}

// The keys that bytes from the terminal give through the escape
// sequences: the bytes of each burst read one right after the other, and
// after each burst a read that finds nothing.
std::vector<KeyEvent> keys_of(std::initializer_list<std::string_view> bursts) {
  EscapeSequences sequences;
  std::deque<KeyEvent> ready;
  for (const std::string_view burst : bursts) {
    for (const char byte : burst) {
      if (const auto key = decode_key(false, static_cast<unsigned char>(byte))) sequences.take(*key, ready);
    }
    sequences.pause(ready);
  }
  return {ready.begin(), ready.end()};
}

// The common forms of the editing and function keys, whatever the
// terminal's description says (tmux sends ESC [ 1 ~ for Home, xterm's
// description has ESC O H), with the keys curses gives for its own forms.
TEST(EscapeSequences, TheCommonFormsOfTheKeysAreTheKeys) {
  const KeyEvent home = KeyEvent::of(Kind::home, 71);
  const KeyEvent end = KeyEvent::of(Kind::end, 79);
  const KeyEvent left = KeyEvent::of(Kind::left, 75);
  const KeyEvent right = KeyEvent::of(Kind::right, 77);
  const KeyEvent up = KeyEvent::of(Kind::other_extended, 72);
  const KeyEvent down = KeyEvent::of(Kind::other_extended, 80);
  const auto f = [](int n) {
    if (n == 10) return KeyEvent::of(Kind::f10, 68);
    return KeyEvent::of(Kind::other_extended, static_cast<std::uint8_t>(n <= 10 ? 58 + n : 122 + n));
  };
  struct Case {
    std::string_view bytes;
    KeyEvent expected;
  };
  // clang-format off
  const Case cases[] = {
      {"\x1b[1~", home}, {"\x1b[H", home}, {"\x1bOH", home}, {"\x1b[7~", home}, {"\x1b[1;1H", home},
      {"\x1b[4~", end}, {"\x1b[F", end}, {"\x1bOF", end}, {"\x1b[8~", end},
      {"\x1b[3~", KeyEvent::of(Kind::delete_key, 83)},
      {"\x1b[D", left}, {"\x1bOD", left}, {"\x1b[C", right}, {"\x1bOC", right},
      {"\x1b[A", up}, {"\x1bOA", up}, {"\x1b[B", down}, {"\x1bOB", down},
      {"\x1b[2~", KeyEvent::of(Kind::other_extended, 82)},  // Insert
      {"\x1b[5~", KeyEvent::of(Kind::other_extended, 73)},  // Page Up
      {"\x1b[6~", KeyEvent::of(Kind::other_extended, 81)},  // Page Down
      {"\x1b[E", KeyEvent::of(Kind::other_extended, 76)},   // the keypad's 5
      {"\x1b[Z", KeyEvent::of(Kind::other_extended, 15)},   // Shift-Tab
      {"\x1bOM", KeyEvent::character(13)},                  // the keypad's Enter
      // F1 to F12: vt and xterm, rxvt, the Linux console.
      {"\x1bOP", f(1)}, {"\x1bOQ", f(2)}, {"\x1bOR", f(3)}, {"\x1bOS", f(4)},
      {"\x1b[11~", f(1)}, {"\x1b[12~", f(2)}, {"\x1b[13~", f(3)}, {"\x1b[14~", f(4)},
      {"\x1b[[A", f(1)}, {"\x1b[[B", f(2)}, {"\x1b[[E", f(5)},
      {"\x1b[15~", f(5)}, {"\x1b[17~", f(6)}, {"\x1b[18~", f(7)}, {"\x1b[19~", f(8)},
      {"\x1b[20~", f(9)}, {"\x1b[21~", f(10)}, {"\x1b[23~", f(11)}, {"\x1b[24~", f(12)},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(keys_of({c.bytes}), std::vector<KeyEvent>{c.expected}) << c.bytes.substr(1);
  }
}

// A key with a modifier (Shift, Alt, Ctrl) and a sequence that is no key of
// these are another extended key, consumed whole: Shift-F10 is not F10,
// Ctrl-Home does not move.
TEST(EscapeSequences, ModifiedKeysAndUnknownSequencesAreAnotherExtendedKey) {
  const std::vector<KeyEvent> another{KeyEvent::of(Kind::other_extended)};
  // clang-format off
  for (const std::string_view bytes : {
           "\x1b[1;5H", "\x1b[1;2D", "\x1b[1;3C", "\x1b[3;5~", "\x1b[21;2~", "\x1b[1;2P", "\x1bO5P",
           "\x1b[1;16F",                                                   // xterm's forms
           "\x1b[7^", "\x1b[8$", "\x1b[3@", "\x1b[a", "\x1bOd",           // rxvt's forms
           "\x1b[99~", "\x1b[200~", "\x1b[25~", "\x1b[?1;2c", "\x1b[1:5A", // no key of these
           "\x1b[2A", "\x1b[1;2;3H", "\x1bOx", "\x1b[M", "\x1bOZ", "\x1b[ q",
           "\x1b[123456789012345678901234567890~",                         // longer than kept
       }) {
    // clang-format on
    EXPECT_EQ(keys_of({bytes}), another) << bytes.substr(1);
  }
}

// Only an Escape followed at once by "[" or "O" begins a sequence; an
// Escape alone, or followed by anything else, stays the key it is (Esc
// then 0 is F10 further on). A sequence goes on over a pause.
TEST(EscapeSequences, AnEscapeOnlyBeginsASequenceWithWhatComesAtOnce) {
  const KeyEvent esc = KeyEvent::character(27);
  const auto c = [](char ch) { return KeyEvent::character(static_cast<std::uint8_t>(ch)); };
  const KeyEvent home = KeyEvent::of(Kind::home, 71);
  const KeyEvent another = KeyEvent::of(Kind::other_extended);
  struct Case {
    const char* what;
    std::initializer_list<std::string_view> bursts;
    std::vector<KeyEvent> expected;
  };
  // clang-format off
  const Case cases[] = {
      {"Escape alone", {"\x1b"}, {esc}},
      {"Escape and a key at once", {"\x1b" "5"}, {esc, c('5')}},
      {"Alt-0", {"\x1b" "0"}, {esc, c('0')}},
      {"Escape, then [ typed later", {"\x1b", "[1~"}, {esc, c('['), c('1'), c('~')}},
      {"keys around a sequence", {"1\x1b[1~9"}, {c('1'), home, c('9')}},
      {"two sequences at once", {"\x1b[4~\x1bOH"}, {KeyEvent::of(Kind::end, 79), home}},
      {"a sequence over a pause", {"\x1b[2", "1~"}, {KeyEvent::of(Kind::f10, 68)}},
      {"two Escapes, then a sequence", {"\x1b\x1b[H"}, {esc, home}},
      {"cut short by Enter", {"\x1b[1\r"}, {another, KeyEvent::character(13)}},
      {"cut short by an Escape", {"\x1b[1\x1b[H"}, {another, home}},
      {"Ctrl-C after an Escape", {"\x1b\x03"}, {esc, KeyEvent::of(Kind::ctrl_break)}},
  };
  // clang-format on
  for (const Case& test : cases) {
    EXPECT_EQ(keys_of(test.bursts), test.expected) << test.what;
  }
}

// A resize that comes in the middle of a sequence passes and leaves the
// sequence whole.
TEST(EscapeSequences, AResizeInASequencePassesAndLeavesItWhole) {
  EscapeSequences sequences;
  std::deque<KeyEvent> ready;
  for (const char byte : std::string_view("\x1b[3")) sequences.take(*decode_key(false, byte), ready);
  sequences.take(KeyEvent::of(Kind::resize), ready);
  sequences.take(KeyEvent::character('~'), ready);
  EXPECT_EQ(std::vector<KeyEvent>(ready.begin(), ready.end()),
            (std::vector<KeyEvent>{KeyEvent::of(Kind::resize), KeyEvent::of(Kind::delete_key, 83)}));
}

// While the window is too small, F10 and Ctrl-C wait (once each, in the
// order they came) and every other key is dropped; they come after the
// resize that makes the screen visible, before any key typed then.
TEST(SmallWindowKeys, F10AndCtrlCWaitForTheScreenOtherKeysAreDropped) {
  const KeyEvent f10 = KeyEvent::of(Kind::f10, 68);
  const KeyEvent ctrl_c = KeyEvent::of(Kind::ctrl_break);
  const KeyEvent resize = KeyEvent::of(Kind::resize);
  const KeyEvent hangup = KeyEvent::of(Kind::hangup);
  struct Case {
    const char* what;
    std::vector<KeyEvent> while_small;
    std::vector<KeyEvent> passed_while_small;
    std::vector<KeyEvent> released;
  };
  // clang-format off
  const Case cases[] = {
      {"F10", {f10}, {}, {f10}},
      {"Ctrl-C", {ctrl_c}, {}, {ctrl_c}},
      {"both, in their order", {ctrl_c, KeyEvent::character('y'), f10}, {}, {ctrl_c, f10}},
      {"again and again: once each", {f10, f10, ctrl_c, f10, ctrl_c}, {}, {f10, ctrl_c}},
      {"other keys dropped",
       {KeyEvent::character('n'), KeyEvent::character(13), KeyEvent::of(Kind::printer_echo),
        KeyEvent::of(Kind::left, 75), KeyEvent::of(Kind::other_extended, 59)},
       {},
       {}},
      {"resizes and hangups pass", {resize, f10, hangup}, {resize, hangup}, {f10}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SmallWindowKeys keys;
    std::vector<KeyEvent> passed;
    for (const KeyEvent& event : c.while_small) {
      if (const auto out = keys.take(event, false)) passed.push_back(*out);
    }
    EXPECT_EQ(passed, c.passed_while_small);
    EXPECT_EQ(keys.release(false), std::nullopt);  // still too small
    std::vector<KeyEvent> released;
    while (const auto out = keys.release(true)) released.push_back(*out);
    EXPECT_EQ(released, c.released);
    // Large enough: every key is itself again, nothing held.
    EXPECT_EQ(keys.take(KeyEvent::character('n'), true), KeyEvent::character('n'));
    EXPECT_EQ(keys.take(f10, true), f10);
    EXPECT_EQ(keys.release(true), std::nullopt);
  }
}

TEST(EscapeThenZero, ZeroSoonAfterEscapeIsF10AndEscapeAloneStaysAKey) {
  using namespace std::chrono_literals;
  const KeyEvent esc = KeyEvent::character(27);
  const KeyEvent zero = KeyEvent::character('0');
  const KeyEvent f10 = KeyEvent::of(Kind::f10, 68);
  // A step is a key read at a time, or (no key) a look for one at a time.
  struct Step {
    std::optional<KeyEvent> key;
    std::chrono::milliseconds at;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    std::vector<KeyEvent> expected;
  };
  // clang-format off
  const Case cases[] = {
      {"typed one after the other", {{esc, 0ms}, {std::nullopt, 200ms}, {zero, 400ms}}, {f10}},
      {"both bytes in one read (Alt-0)", {{esc, 0ms}, {zero, 0ms}}, {f10}},
      {"0 at the end of the window", {{esc, 0ms}, {zero, 1000ms}}, {f10}},
      {"0 after the window", {{esc, 0ms}, {std::nullopt, 1001ms}, {zero, 1200ms}}, {esc, zero}},
      {"0 late without a look between", {{esc, 0ms}, {zero, 1500ms}}, {esc, zero}},
      {"Escape alone, once its window has passed", {{esc, 0ms}, {std::nullopt, 999ms}, {std::nullopt, 1001ms}}, {esc}},
      {"another key lets the Escape go at once", {{esc, 0ms}, {KeyEvent::character('5'), 10ms}},
       {esc, KeyEvent::character('5')}},
      {"the second of two Escapes starts a new wait", {{esc, 0ms}, {esc, 900ms}, {zero, 1800ms}}, {esc, f10}},
      {"Ctrl-C after Escape", {{esc, 0ms}, {KeyEvent::of(Kind::ctrl_break), 10ms}},
       {esc, KeyEvent::of(Kind::ctrl_break)}},
      {"0 without Escape", {{zero, 0ms}, {zero, 10ms}}, {zero, zero}},
      {"0, Escape, 0", {{zero, 0ms}, {esc, 10ms}, {zero, 20ms}}, {zero, f10}},
  };
  // clang-format on
  const auto start = EscapeThenZero::Clock::time_point{} + 1h;
  for (const Case& c : cases) {
    EscapeThenZero escape;
    std::deque<KeyEvent> ready;
    for (const Step& step : c.steps) {
      if (step.key) {
        escape.take(*step.key, start + step.at, ready);
      } else {
        escape.expire(start + step.at, ready);
      }
    }
    EXPECT_EQ(std::vector<KeyEvent>(ready.begin(), ready.end()), c.expected) << c.what;
  }
}

TEST(EscapeThenZero, AHeldEscapeTellsUntilWhenToWait) {
  using namespace std::chrono_literals;
  EscapeThenZero escape;
  std::deque<KeyEvent> ready;
  const auto start = EscapeThenZero::Clock::time_point{} + 1h;
  EXPECT_EQ(escape.held_until(), EscapeThenZero::Clock::time_point::max());
  escape.take(KeyEvent::character(27), start, ready);
  // A wait until then ends past the window, where the Escape is let go.
  const auto until = escape.held_until();
  EXPECT_GT(until, start + EscapeThenZero::window);
  EXPECT_LE(until, start + EscapeThenZero::window + 10ms);
  escape.expire(until, ready);
  EXPECT_EQ(ready.size(), 1u);
  EXPECT_EQ(escape.held_until(), EscapeThenZero::Clock::time_point::max());
}

TEST(CellStyle, GlyphsWithoutUnicodeFallBackToAscii) {
  struct Case {
    std::uint8_t glyph;
    char expected;
  };
  // clang-format off
  const Case cases[] = {
      {'A', 'A'}, {' ', ' '}, {0, ' '},      {201, '+'}, {187, '+'}, {200, '+'},
      {188, '+'}, {205, '-'}, {196, '-'},    {186, '|'}, {179, '|'}, {197, '+'},
      {219, '#'}, {177, '#'}, {130, '?'},    {1, '?'},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(ascii_fallback(c.glyph), c.expected) << int(c.glyph);
  }
  EXPECT_EQ(box_part(201), BoxPart::top_left);
  EXPECT_EQ(box_part(188), BoxPart::bottom_right);
  EXPECT_EQ(box_part(204), BoxPart::tee_left);
  EXPECT_EQ(box_part('x'), BoxPart::none);
}

class ScreenDumpTest : public ::testing::Test {
 protected:
  void print_at(int row, int column, const std::string& text, Attribute attribute = normal_colours) {
    screen_.locate(row, column);
    screen_.set_attribute(attribute);
    screen_.put_text(text);
    screen_.set_attribute(normal_colours);
  }
  Screen screen_;
  const GlyphTable ascii_{false};  // in the tests' "C" locale: ASCII stand-ins
};

TEST_F(ScreenDumpTest, RowsTrimmedReverseMarkedAndEndAtTheCursor) {
  const std::string frame = {glyph_top_left, glyph_horizontal, glyph_top_right};
  print_at(1, 1, frame + "   ");
  print_at(3, 5, " YES ", reverse_colours);
  print_at(3, 10, "ok");
  screen_.locate(5, 1);  // rows 4 and 5 blank; the prompt comes on row 5

  DumpStyle style;
  style.reverse = "<";
  style.plain = ">";
  EXPECT_EQ(screen_as_text(screen_, GlyphTable(true), style),
            "\xe2\x95\x94\xe2\x95\x90\xe2\x95\x97\n"
            "\n"
            "    < YES >ok\n"
            "\n");

  EXPECT_EQ(screen_as_text(screen_, ascii_, DumpStyle{}), "+-+\n\n     YES ok\n\n");
}

TEST_F(ScreenDumpTest, ContentBelowTheCursorAndReverseBlanksAreKept) {
  print_at(20, 1, "box");
  print_at(22, 78, "   ", reverse_colours);
  screen_.locate(2, 1);
  DumpStyle style;
  style.reverse = "[";
  style.plain = "]";
  std::string expected = "\n";  // row 1
  for (int row = 2; row < 20; ++row) expected += "\n";
  expected += "box\n\n" + std::string(77, ' ') + "[   ]\n";
  EXPECT_EQ(screen_as_text(screen_, ascii_, style), expected);
}

// A screen that has scrolled is written with its rows in the order shown.
TEST_F(ScreenDumpTest, AScrolledScreenIsWrittenInItsOrder) {
  screen_.locate(24, 1);
  for (int line = 1; line <= 30; ++line) {
    screen_.put_text("line " + std::to_string(line));
    screen_.line_end();
  }
  std::string expected;
  for (int line = 8; line <= 30; ++line) expected += "line " + std::to_string(line) + "\n";
  EXPECT_EQ(screen_as_text(screen_, ascii_, DumpStyle{}), expected);  // up to the cursor row
}

TEST_F(ScreenDumpTest, BlankScreenWithCursorHomeIsNothing) {
  EXPECT_EQ(screen_as_text(screen_, ascii_, DumpStyle{}), "");
}

}  // namespace
}  // namespace console
