#pragma once
// Where the terminal's note stands and for how long: row 25 of the terminal
// when it has one (below the 24-row screen), else over its last row for a
// short while, so that the screen is not hidden for long. A lasting note
// whose short while is over is only out of sight: it comes back when the
// terminal changes size (on row 25 for good once there is one).

#include <chrono>
#include <string>

namespace console {

class TimedNote {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr auto time_below = std::chrono::seconds(8);
  static constexpr auto time_over = std::chrono::seconds(4);

  // A new note in place of any other on a terminal of `lines` rows.
  // `lasting`: no end of its own where it stands below the screen. A short
  // note shown over a lasting one stands in its place for its time; the
  // lasting note comes back after it.
  void show(std::wstring text, bool lasting, int lines, Clock::time_point now);
  // The terminal now has `lines` rows: the note moves along. A lasting note
  // that now stands over the screen gets the short time from now on; one
  // out of sight shows again.
  void place(int lines, Clock::time_point now);
  void clear();
  // The lasting note beneath a short one is no more: the short note stays
  // for its time, and nothing comes back after it.
  void forget_beneath() { beneath_.clear(); }
  // Takes the note away once its time is up (a lasting note only out of
  // sight, a short one over a lasting note gives way to it); true when it
  // went. shown() then tells whether a lasting note came back.
  bool expire(Clock::time_point now);

  bool shown() const { return line_ >= 0; }
  bool lasting() const { return lasting_; }
  // The terminal line (0-based) of the note; -1 when none is shown.
  int line() const { return line_; }
  bool over_screen() const { return shown() && over_screen_; }
  // True when the note hides screen row `row` (1-based).
  bool covers(int row) const { return over_screen() && line_ == row - 1; }
  const std::wstring& text() const { return text_; }
  Clock::time_point until() const { return until_; }

 private:
  void put(int lines, Clock::time_point now);

  std::wstring text_;
  int line_ = -1;
  bool over_screen_ = false;
  bool lasting_ = false;
  bool out_of_sight_ = false;  // a lasting note that waits for room
  Clock::time_point until_{};
  std::wstring beneath_;  // the lasting note a short one stands over
  int lines_ = 0;         // the terminal's rows when the note was put
};

}  // namespace console
