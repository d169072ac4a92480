#pragma once
// Keyboard input of the terminal as the console's key events.

#include <cstdint>
#include <optional>

#include "console/platform.h"

namespace console {

// One result of the curses wide-character read: a function key code
// (`is_key_code`, KEY_F(10), KEY_LEFT, ...) or a character (Unicode).
// Nothing for input that means nothing to the programs (a character without
// a code page 437 glyph). KEY_RESIZE gives a resize event.
std::optional<KeyEvent> decode_key(bool is_key_code, std::uint32_t value);

// The code page 437 glyph of a Unicode character, if it has one.
std::optional<std::uint8_t> unicode_to_cp437(char32_t c);

}  // namespace console
