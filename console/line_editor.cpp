/*
 * Edits one line in place: each key but Enter changes the text or cursor, then everything is
 * redrawn from the cell where the entry began. That origin counts cells from 0, row by row, and
 * falls as drawing scrolls the screen, below zero once the line's start has left the top. After
 * Enter the caller calls finish, which leaves the cursor behind the text.
 */
#include "console/line_editor.h"

#include <algorithm>

namespace console {

namespace {

bool is_printable(std::uint8_t c) { return c >= 32 && c != 127; }

}  // namespace

LineEditor::LineEditor(Screen& screen)
    : screen_(screen), origin_(static_cast<long>(screen.row() - 1) * Screen::columns + (screen.column() - 1)) {}

LineEditor::Outcome LineEditor::press(const KeyEvent& key) {
  Outcome outcome = Outcome::edited;
  switch (key.kind) {
    case KeyEvent::Kind::character:
      if (key.code == 13 || key.code == 10) return Outcome::entered;
      if (key.code == 8 || key.code == 127) {
        if (cursor_ > 0) text_.erase(--cursor_, 1);
      } else if (key.code == 27) {
        text_.clear();
        cursor_ = 0;
      } else if (is_printable(key.code)) {
        if (text_.size() < longest) {
          text_.insert(cursor_++, 1, static_cast<char>(key.code));
        } else {
          outcome = Outcome::refused;
        }
      }
      break;
    case KeyEvent::Kind::left:
      if (cursor_ > 0) --cursor_;
      break;
    case KeyEvent::Kind::right:
      if (cursor_ < text_.size()) ++cursor_;
      break;
    case KeyEvent::Kind::home: cursor_ = 0; break;
    case KeyEvent::Kind::end: cursor_ = text_.size(); break;
    case KeyEvent::Kind::delete_key:
      if (cursor_ < text_.size()) text_.erase(cursor_, 1);
      break;
    default: break;
  }
  redraw();
  return outcome;
}

void LineEditor::finish() {
  redraw();
  show();
}

void LineEditor::show() { draw(text_); }

void LineEditor::place(long cell) {
  // The place after a text that fills the last scrolling row lies one cell too far; the cursor
  // then stays on the last cell.
  cell = std::clamp(cell, 0L, static_cast<long>(Screen::scroll_rows) * Screen::columns - 1);
  screen_.locate(static_cast<int>(cell / Screen::columns) + 1, static_cast<int>(cell % Screen::columns) + 1);
}

// The part of `shown` still on the screen, from the line's start on.
void LineEditor::draw(std::string_view shown) {
  // With the origin one row above the screen, the first Screen::columns characters are skipped.
  const auto first = static_cast<std::size_t>(std::max(0L, -origin_));
  place(origin_ + static_cast<long>(first));
  if (first >= shown.size()) return;
  const auto scrolls_before = screen_.scroll_count();
  screen_.put_text(shown.substr(first));
  // Each scroll moved the line's start up one row; without this the next redraw would begin too
  // low.
  origin_ -= static_cast<long>(screen_.scroll_count() - scrolls_before) * Screen::columns;
}

// The text, blanks over the characters erased since the last drawing, and
// the cursor at its place in the text.
void LineEditor::redraw() {
  std::string shown = text_;
  // Going from 5 characters to 4 adds one blank, which wipes the old last character.
  if (drawn_ > text_.size()) shown.append(drawn_ - text_.size(), ' ');
  draw(shown);
  drawn_ = text_.size();
  place(origin_ + static_cast<long>(cursor_));
}

}  // namespace console
