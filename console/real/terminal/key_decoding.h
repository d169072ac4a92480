#pragma once
// Keyboard input of the terminal as the console's key events.

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>

#include "console/platform.h"

namespace console {

// One result of the curses wide-character read: a function key code
// (`is_key_code`, KEY_F(10), KEY_LEFT, ...) or a character (Unicode).
// Nothing for input that means nothing to the programs (a character without
// a code page 437 glyph). KEY_RESIZE gives a resize event.
std::optional<KeyEvent> decode_key(bool is_key_code, std::uint32_t value);

// Escape followed by 0 is F10, for terminals that keep F10 for their own
// menu. An Escape is held until the next key comes or its window has
// passed: a 0 within the window makes the two one F10, any other key lets
// the Escape go first as the ordinary key it is, and so does the end of the
// window. Alt-0, which terminals send as the same two bytes at once, is F10
// too.
class EscapeThenZero {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds window{1000};

  // A key as read at `now`: appends to `ready` what it gives (nothing while
  // it is a held Escape; the held Escape and then the key; or F10).
  void take(const KeyEvent& key, Clock::time_point now, std::deque<KeyEvent>& ready);
  // No key came: a held Escape whose window has passed goes to `ready`.
  void expire(Clock::time_point now, std::deque<KeyEvent>& ready);
  // Until when the held Escape waits; time_point::max() when none is held.
  Clock::time_point held_until() const;

 private:
  std::optional<Clock::time_point> escape_at_;
};

}  // namespace console
