#include "console/real/terminal/escape_sequences.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include <algorithm>
#include <optional>

#include "console/real/terminal/key_decoding.h"

namespace console {
namespace {

using Kind = KeyEvent::Kind;

const KeyEvent escape = KeyEvent::character(27);
const KeyEvent another_key = KeyEvent::of(Kind::other_extended);

// The final character of a sequence; rxvt ends its Shift forms with "$",
// which is an intermediate character elsewhere.
bool is_final(char c) { return (c >= '@' && c <= '~') || c == '$'; }

// The keys of "[n~" (and rxvt's "[n$", "[n^", "[n@").
std::optional<int> numbered_key(int n) {
  switch (n) {
    case 1: return KEY_HOME;  // tmux, screen, the Linux console (the VT220's Find)
    case 2: return KEY_IC;
    case 3: return KEY_DC;
    case 4: return KEY_END;  // the VT220's Select
    case 5: return KEY_PPAGE;
    case 6: return KEY_NPAGE;
    case 7: return KEY_HOME;  // rxvt
    case 8: return KEY_END;   // rxvt
    case 11:
    case 12:
    case 13:
    case 14:
    case 15: return KEY_F(n - 10);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21: return KEY_F(n - 11);
    case 23:
    case 24: return KEY_F(n - 12);
    default: return std::nullopt;
  }
}

// The keys of "[X" and "OX" (and "[1;mX").
std::optional<int> lettered_key(char introducer, char final) {
  switch (final) {
    case 'A': return KEY_UP;
    case 'B': return KEY_DOWN;
    case 'C': return KEY_RIGHT;
    case 'D': return KEY_LEFT;
    case 'E': return KEY_B2;  // the keypad's 5
    case 'H': return KEY_HOME;
    case 'F': return KEY_END;
    case 'P':
    case 'Q':
    case 'R':
    case 'S': return KEY_F(1 + final - 'P');
    case 'Z': return introducer == '[' ? std::optional<int>(KEY_BTAB) : std::nullopt;
    case 'M': return introducer == 'O' ? std::optional<int>(KEY_ENTER) : std::nullopt;  // "[M" is the mouse
    default: return std::nullopt;
  }
}

// The numbers between the introducer and the final character: up to two,
// separated by ";", each possibly empty (-1). Nothing for anything else.
struct Numbers {
  int first = -1;
  int modifier = -1;
};
std::optional<Numbers> numbers_of(std::string_view middle) {
  Numbers numbers;
  int* field = &numbers.first;
  for (const char c : middle) {
    if (c == ';') {
      if (field == &numbers.modifier) return std::nullopt;
      field = &numbers.modifier;
    } else if (c >= '0' && c <= '9') {
      *field = std::min((*field < 0 ? 0 : *field) * 10 + (c - '0'), 1000);
    } else {
      return std::nullopt;
    }
  }
  return numbers;
}

}  // namespace

KeyEvent key_of_sequence(std::string_view sequence) {
  if (sequence.size() < 2 || (sequence[0] != '[' && sequence[0] != 'O')) return another_key;
  const char introducer = sequence[0];
  const char final = sequence.back();
  // The Linux console's F1 to F5.
  if (sequence.size() == 3 && sequence.substr(0, 2) == "[[" && final >= 'A' && final <= 'E') {
    return *decode_key(true, KEY_F(1 + final - 'A'));
  }
  const auto numbers = numbers_of(sequence.substr(1, sequence.size() - 2));
  if (!numbers) return another_key;
  // xterm's modifiers are 2 to 16 (1 is none); rxvt says Shift, Ctrl and
  // both with the final character.
  bool modified = numbers->modifier > 1;
  std::optional<int> code;
  if (final == '~' || final == '$' || final == '^' || final == '@') {
    if (introducer != '[') return another_key;
    code = numbered_key(numbers->first);
    modified = modified || final != '~';
  } else {
    if (numbers->first > 1) return another_key;
    code = lettered_key(introducer, final);
  }
  if (!code || modified) return another_key;
  return *decode_key(true, static_cast<std::uint32_t>(*code));
}

void EscapeSequences::take(const KeyEvent& key, std::deque<KeyEvent>& ready) {
  switch (state_) {
    case State::idle: break;
    case State::escape:
      if (key == KeyEvent::character('[') || key == KeyEvent::character('O')) {
        state_ = State::sequence;
        sequence_.assign(1, static_cast<char>(key.code));
        too_long_ = false;
        return;
      }
      state_ = State::idle;
      ready.push_back(escape);
      break;  // the key is one of its own
    case State::sequence:
      if (key.kind == Kind::resize) {  // no part of the input
        ready.push_back(key);
        return;
      }
      if (key.kind != Kind::character || key.code < ' ' || key.code > '~') {
        // Cut short by a key that cannot be part of it: consumed all the
        // same, and the key is one of its own.
        state_ = State::idle;
        ready.push_back(another_key);
        break;
      }
      add_to_sequence(key, ready);
      return;
  }
  if (key == escape) {
    state_ = State::escape;
    return;
  }
  ready.push_back(key);
}

void EscapeSequences::add_to_sequence(const KeyEvent& key, std::deque<KeyEvent>& ready) {
  const char c = static_cast<char>(key.code);
  const bool linux_function_key = sequence_ == "[" && c == '[';  // "[[A" to "[[E"
  if (sequence_.size() < longest) {
    sequence_ += c;
  } else {
    too_long_ = true;
  }
  if (!is_final(c) || linux_function_key) return;
  state_ = State::idle;
  ready.push_back(too_long_ ? another_key : key_of_sequence(sequence_));
}

void EscapeSequences::pause(std::deque<KeyEvent>& ready) {
  if (state_ != State::escape) return;
  state_ = State::idle;
  ready.push_back(escape);
}

}  // namespace console
