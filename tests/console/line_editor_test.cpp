#include "console/line_editor.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "testkit/test_platform.h"

namespace console {
namespace {

// The keys of a notation (see ScriptedKeyboard::keys), in order.
std::vector<KeyEvent> keys_of(std::string_view notation) {
  testkit::ScriptedKeyboard keyboard;
  keyboard.keys(notation);
  std::vector<KeyEvent> keys;
  while (!keyboard.empty()) keys.push_back(*keyboard.read(no_timeout));
  return keys;
}

// Keys fed to an editor that starts at a place on the screen: the text and
// cursor it holds, what the screen shows and where its cursor stands.
TEST(LineEditor, KeysEditTheLineOnTheScreen) {
  struct Case {
    const char* name;
    int row, column;  // where the line starts
    std::string keys;
    std::string text;
    std::size_t cursor;
    std::map<int, std::string> rows;  // rows as shown, trailing blanks removed
    int cursor_row, cursor_column;
  };
  const std::string x78(78, 'x');
  // clang-format off
  const Case cases[] = {
      {"typing", 5, 3, "12", "12", 2, {{5, "  12"}}, 5, 5},
      {"inserting at the cursor", 5, 3, "12{Left}3", "132", 2, {{5, "  132"}}, 5, 5},
      {"Backspace blanks what it erased", 5, 3, "abc{Bksp}{Bksp}", "a", 1, {{5, "  a"}}, 5, 4},
      {"Backspace at the start does nothing", 5, 3, "ab{Home}{Bksp}", "ab", 0, {{5, "  ab"}}, 5, 3},
      {"Delete takes the character at the cursor", 5, 3, "abc{Home}{Del}", "bc", 0, {{5, "  bc"}}, 5, 3},
      {"Delete takes the last character", 5, 3, "abc{Left}{Del}", "ab", 2, {{5, "  ab"}}, 5, 5},
      {"Delete at the end does nothing", 5, 3, "abc{Del}", "abc", 3, {{5, "  abc"}}, 5, 6},
      {"Esc clears the line", 5, 3, "abc{Esc}", "", 0, {{5, ""}}, 5, 3},
      {"Right stops at the end", 5, 3, "ab{Home}{Right}{Right}{Right}c", "abc", 3, {{5, "  abc"}}, 5, 6},
      {"other keys do nothing", 5, 3, "a{Up}b", "ab", 2, {{5, "  ab"}}, 5, 5},
      {"a line over the end of its row", 7, 79, "abcd", "abcd", 4, {{7, std::string(78, ' ') + "ab"}, {8, "cd"}}, 8,
       3},
      // From row 24 the line scrolls the screen: its start moves up a row.
      {"a line that scrolls", 24, 79, "abcd{Home}", "abcd", 0,
       {{23, std::string(78, ' ') + "ab"}, {24, "cd"}}, 23, 79},
      {"erasing after a scroll", 24, 79, "abcd{Bksp}{Bksp}{Bksp}", "a", 1,
       {{23, std::string(78, ' ') + "a"}, {24, ""}}, 23, 80},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Screen screen;
    screen.locate(c.row, c.column);
    LineEditor editor(screen);
    for (const KeyEvent& key : keys_of(c.keys)) EXPECT_EQ(editor.press(key), LineEditor::Outcome::edited);
    EXPECT_EQ(editor.text(), c.text);
    EXPECT_EQ(editor.cursor(), c.cursor);
    for (const auto& [row, text] : c.rows) EXPECT_EQ(testkit::readable_row(screen, row), text) << "row " << row;
    EXPECT_EQ(screen.row(), c.cursor_row);
    EXPECT_EQ(screen.column(), c.cursor_column);
  }
}

// Enter ends the entry; finish() shows the line once more with the cursor
// where its text ends, pending when that is column 80.
TEST(LineEditor, EnterAndTheLineAsEntered) {
  Screen screen;
  screen.locate(3, 1);
  LineEditor editor(screen);
  for (const KeyEvent& key : keys_of(std::string(80, 'x') + "{Home}")) editor.press(key);
  EXPECT_EQ(editor.press(KeyEvent::character(13)), LineEditor::Outcome::entered);
  EXPECT_EQ(screen.column(), 1);  // Enter itself draws nothing
  editor.finish();
  EXPECT_EQ(screen.row(), 3);
  EXPECT_EQ(screen.column(), 80);
  EXPECT_TRUE(screen.pending());
  EXPECT_EQ(testkit::readable_row(screen, 3), std::string(80, 'x'));
  EXPECT_EQ(testkit::readable_row(screen, 4), "");
}

// A line holds 255 characters: one more is refused and changes nothing,
// editing keys still act.
TEST(LineEditor, TheLongestLine) {
  Screen screen;
  screen.locate(1, 3);
  LineEditor editor(screen);
  for (std::size_t i = 0; i < LineEditor::longest; ++i) editor.press(KeyEvent::character('7'));
  EXPECT_EQ(editor.press(KeyEvent::character('8')), LineEditor::Outcome::refused);
  EXPECT_EQ(editor.text(), std::string(LineEditor::longest, '7'));
  EXPECT_EQ(testkit::readable_row(screen, 4), std::string(LineEditor::longest + 2 - 3 * 80, '7'));
  EXPECT_EQ(editor.press(KeyEvent::character(8)), LineEditor::Outcome::edited);
  EXPECT_EQ(editor.press(KeyEvent::character('8')), LineEditor::Outcome::edited);
  EXPECT_EQ(editor.text(), std::string(LineEditor::longest - 1, '7') + "8");
}

}  // namespace
}  // namespace console
