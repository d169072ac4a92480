#include "console/real/terminal/key_decoding.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include "console/cp437.h"

namespace console {
namespace {

using Kind = KeyEvent::Kind;

// Extended keys other than the ones the console knows carry the scan code
// of the PC key, so that they stay apart; 0 where there is none.
std::uint8_t scan_code(int key) {
  if (key >= KEY_F(1) && key <= KEY_F(10)) return static_cast<std::uint8_t>(59 + key - KEY_F(1));
  if (key == KEY_F(11)) return 133;
  if (key == KEY_F(12)) return 134;
  // Shifted F1 to F10 as most terminals send them.
  if (key >= KEY_F(13) && key <= KEY_F(22)) return static_cast<std::uint8_t>(84 + key - KEY_F(13));
  switch (key) {
    case KEY_HOME: return 71;
    case KEY_UP: return 72;
    case KEY_PPAGE: return 73;
    case KEY_LEFT: return 75;
    case KEY_B2: return 76;
    case KEY_RIGHT: return 77;
    case KEY_END: return 79;
    case KEY_DOWN: return 80;
    case KEY_NPAGE: return 81;
    case KEY_IC: return 82;
    case KEY_DC: return 83;
    case KEY_BTAB: return 15;
    default: return 0;
  }
}

std::optional<KeyEvent> decode_key_code(int key) {
  switch (key) {
    case KEY_F(10): return KeyEvent::of(Kind::f10, scan_code(key));
    case KEY_LEFT: return KeyEvent::of(Kind::left, scan_code(key));
    case KEY_RIGHT: return KeyEvent::of(Kind::right, scan_code(key));
    case KEY_HOME: return KeyEvent::of(Kind::home, scan_code(key));
    case KEY_END: return KeyEvent::of(Kind::end, scan_code(key));
    // The VT220's Find and Select stand where Home and End are, and the
    // descriptions of rxvt and the VT220 give Home and End's common forms
    // (ESC [ 1 ~, ESC [ 4 ~) to them.
    case KEY_FIND: return decode_key_code(KEY_HOME);
    case KEY_SELECT: return decode_key_code(KEY_END);
    case KEY_DC: return KeyEvent::of(Kind::delete_key, scan_code(key));
    case KEY_ENTER: return KeyEvent::character(13);
    case KEY_BACKSPACE: return KeyEvent::character(8);
    case KEY_RESIZE: return KeyEvent::of(Kind::resize);
    case KEY_MOUSE: return std::nullopt;
    default: return KeyEvent::of(Kind::other_extended, scan_code(key));
  }
}

}  // namespace

std::optional<KeyEvent> decode_key(bool is_key_code, std::uint32_t value) {
  if (is_key_code) return decode_key_code(static_cast<int>(value));
  switch (value) {
    case 3: return KeyEvent::of(Kind::ctrl_break);
    case 16: return KeyEvent::of(Kind::printer_echo);
    case '\r':
    case '\n': return KeyEvent::character(13);
    case 8:
    case 127: return KeyEvent::character(8);
    default: break;
  }
  if (const auto glyph = unicode_to_cp437(static_cast<char32_t>(value))) {
    return KeyEvent::character(*glyph);
  }
  return std::nullopt;
}

namespace {

bool is_escape(const KeyEvent& key) { return key == KeyEvent::character(27); }

}  // namespace

void EscapeThenZero::take(const KeyEvent& key, Clock::time_point now, std::deque<KeyEvent>& ready) {
  if (escape_at_) {
    const bool in_time = now - *escape_at_ <= window;
    escape_at_.reset();
    if (in_time && key == KeyEvent::character('0')) {
      ready.push_back(*decode_key_code(KEY_F(10)));
      return;
    }
    ready.push_back(KeyEvent::character(27));
  }
  if (is_escape(key)) {
    escape_at_ = now;
    return;
  }
  ready.push_back(key);
}

void EscapeThenZero::expire(Clock::time_point now, std::deque<KeyEvent>& ready) {
  if (!escape_at_ || now - *escape_at_ <= window) return;
  escape_at_.reset();
  ready.push_back(KeyEvent::character(27));
}

EscapeThenZero::Clock::time_point EscapeThenZero::held_until() const {
  return escape_at_ ? *escape_at_ + window + std::chrono::milliseconds(1) : Clock::time_point::max();
}

}  // namespace console
