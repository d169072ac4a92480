/*
 * Keeps one current note with its row and deadline, and at most one lasting note beneath it. Both
 * show and place leave the row and deadline to put; expire compares the deadline with the time it
 * is given.
 */
#include "console/real/terminal/timed_note.h"

#include <utility>

#include "console/screen.h"

namespace console {

void TimedNote::show(std::wstring text, bool lasting, int lines, Clock::time_point now) {
  if (lasting) {
    beneath_.clear();
  } else if (lasting_ && (shown() || out_of_sight_)) {
    // When one short note replaces another, beneath_ is left alone, so the lasting note still
    // returns.
    beneath_ = std::move(text_);
  }
  text_ = std::move(text);
  lasting_ = lasting;
  // Makes shown() false, so that put sets a fresh deadline.
  line_ = -1;
  out_of_sight_ = false;
  put(lines, now);
}

void TimedNote::place(int lines, Clock::time_point now) {
  if (!shown() && !out_of_sight_) return;  // no note at all
  out_of_sight_ = false;
  put(lines, now);
}

void TimedNote::put(int lines, Clock::time_point now) {
  lines_ = lines;
  const bool was_shown = shown();
  const bool was_over = over_screen();
  if (lines > Screen::scroll_rows) {
    line_ = Screen::scroll_rows;  // row 25 of the terminal
    over_screen_ = false;
  } else {
    line_ = lines - 1;
    over_screen_ = true;
  }
  if (!was_shown) {
    until_ = over_screen_ ? now + time_over : (lasting_ ? Clock::time_point::max() : now + time_below);
  } else if (lasting_ && over_screen_ && !was_over) {
    // Only the move from below to over restarts the time; a further resize while over keeps the
    // running deadline.
    until_ = now + time_over;
  } else if (lasting_ && !over_screen_) {
    until_ = Clock::time_point::max();
  }
}

void TimedNote::clear() {
  text_.clear();
  beneath_.clear();
  line_ = -1;
  lasting_ = false;
  out_of_sight_ = false;
}

bool TimedNote::expire(Clock::time_point now) {
  if (!shown() || now < until_) return false;
  if (lasting_) {
    line_ = -1;
    out_of_sight_ = true;
  } else if (!beneath_.empty()) {
    std::wstring lasting = std::move(beneath_);
    beneath_.clear();
    show(std::move(lasting), true, lines_, now);
  } else {
    clear();
  }
  return true;
}

}  // namespace console
