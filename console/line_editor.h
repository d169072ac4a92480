#pragma once
// The editing of one line typed on the screen after a prompt: the text, the
// cursor in it and where the line stands on the screen. Printable keys
// insert at the cursor, Backspace and Delete remove, Left/Right/Home/End
// move, Esc clears; every other key does nothing. A long line runs over
// several rows, and a scroll it causes moves its start up (off the screen,
// too). It knows nothing of the keyboard: the console feeds it keys.

#include <cstddef>
#include <string>
#include <string_view>

#include "console/platform.h"
#include "console/screen.h"

namespace console {

class LineEditor {
 public:
  // The longest line an entry takes.
  static constexpr std::size_t longest = 255;

  // The line starts at the screen's cursor (which must not be pending).
  explicit LineEditor(Screen& screen);

  enum class Outcome {
    edited,   // applied (or a key that does nothing), and drawn
    refused,  // a character beyond the longest line: nothing changed
    entered,  // Enter: nothing drawn yet, see finish()
  };
  Outcome press(const KeyEvent& key);

  // The line as entered: drawn once more, erased characters blanked, the
  // cursor where the text ends (pending after column 80).
  void finish();
  // The line as it stands, the cursor where its text ends (before a
  // Ctrl-Break ends the program).
  void show();

  const std::string& text() const { return text_; }
  std::size_t cursor() const { return cursor_; }

 private:
  void place(long cell);
  void draw(std::string_view shown);
  void redraw();

  Screen& screen_;
  // Cell index of the line's first character (row 1, column 1 is 0); it goes
  // negative when the line has scrolled its start off the screen.
  long origin_;
  std::string text_;
  std::size_t cursor_ = 0;
  std::size_t drawn_ = 0;  // characters on screen, the blanks of erased ones included
};

}  // namespace console
