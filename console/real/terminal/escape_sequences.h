#pragma once
// The escape sequences of the editing and function keys in the forms that
// terminals commonly send, beside the one form the terminal type's
// description names (which curses decodes itself). Terminals and
// multiplexers do not always send what the description of TERM says (tmux
// sends Home as ESC [ 1 ~, where xterm's description says ESC O H), and a
// sequence curses does not know reaches the keyboard as an Escape and the
// characters after it, all read at once. Here they become the key they are,
// and a sequence that is no key of these becomes another extended key,
// consumed whole, so that none of its characters reaches an entry as text.
//
// An Escape followed at once (read without a wait between) by "[" or "O"
// begins a sequence (CSI or SS3): parameter characters "0" to "?" and
// intermediate ones " " to "/" up to a final one "@" to "~" (and rxvt's
// "$"). An Escape that the next read does not find followed is a key of its
// own, and so is one followed at once by anything else (Alt-0 stays the two
// keys Escape and 0, which EscapeThenZero makes F10).

#include <deque>
#include <string>
#include <string_view>

#include "console/platform.h"

namespace console {

// The key of a whole sequence, written without its Escape ("[1~", "OH",
// "[1;5H", "[[A"): Home, End, Delete, the arrows, Insert, Page Up and Down,
// F1 to F12 and keypad Enter in their vt, xterm, rxvt and Linux console
// forms are the keys of curses (KeyEvent of decode_key); the same keys
// with a modifier (Shift, Alt, Ctrl: "[1;5H", "[21;2~", rxvt's "[7^") and
// every other sequence are another extended key without a scan code.
KeyEvent key_of_sequence(std::string_view sequence);

class EscapeSequences {
 public:
  // A key read right after the one before it, without a wait between:
  // appends to `ready` what it gives (nothing while an Escape or a
  // sequence is under way).
  void take(const KeyEvent& key, std::deque<KeyEvent>& ready);
  // A read found no key waiting: an Escape held until then is a key of its
  // own. A sequence begun goes on with the keys that come later.
  void pause(std::deque<KeyEvent>& ready);

 private:
  enum class State { idle, escape, sequence };
  // The longest sequence kept; a longer one is consumed all the same, as
  // another extended key.
  static constexpr std::size_t longest = 16;

  // A character of the sequence under way; its final one ends it.
  void add_to_sequence(const KeyEvent& key, std::deque<KeyEvent>& ready);

  State state_ = State::idle;
  std::string sequence_;  // the sequence so far, without its Escape
  bool too_long_ = false;
};

}  // namespace console
