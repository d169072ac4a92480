#include "console/real/plain/plain_keyboard.h"

#include "console/cp437.h"
#include "console/real/io/input_wait.h"
#include "console/real/process/signals.h"

namespace console {

PlainKeyboard::PlainKeyboard(std::shared_ptr<PlainInput> input, const InputWatch& beside)
    : input_(std::move(input)), beside_(beside) {}

// Takes only what is there now.
std::optional<KeyEvent> PlainKeyboard::take_key() {
  for (;;) {
    if (lost_ || ended_) return std::nullopt;
    char byte = 0;
    switch (input_->take(byte)) {
      case PlainInput::Take::byte: break;
      case PlainInput::Take::nothing_yet: return std::nullopt;
      case PlainInput::Take::ended: ended_ = true; return std::nullopt;
      case PlainInput::Take::lost: lost_ = true; return std::nullopt;
    }
    wchar_t c = 0;
    const std::size_t used = std::mbrtowc(&c, &byte, 1, &state_);
    if (used == static_cast<std::size_t>(-2)) continue;  // more bytes to come
    if (used == static_cast<std::size_t>(-1)) {          // not a character: dropped
      state_ = std::mbstate_t{};
      continue;
    }
    // A line end written as CR LF is one Enter.
    const bool was_cr = after_cr_;
    after_cr_ = c == L'\r';
    if (c == L'\n' && was_cr) continue;
    if (c == L'\r' || c == L'\n') return KeyEvent::character(13);
    // Every other character is itself: there are no special keys here.
    if (const auto glyph = unicode_to_cp437(static_cast<char32_t>(c))) return KeyEvent::character(*glyph);
  }
}

std::optional<KeyEvent> PlainKeyboard::read(std::chrono::milliseconds timeout) {
  const auto hangup = KeyEvent::of(KeyEvent::Kind::hangup);
  // A look between two steps of the program reads nothing: the lines of the
  // input belong to the prompts. Only a termination signal counts there.
  if (timeout.count() == 0) {
    if (termination_requested()) return hangup;
    return std::nullopt;
  }
  const KeyDeadline deadline(timeout);
  for (;;) {
    if (termination_requested()) return hangup;
    if (auto event = take_key()) return event;
    if (lost_) return hangup;
    if (ended_) return KeyEvent::of(KeyEvent::Kind::input_ended);
    const auto now = std::chrono::steady_clock::now();
    if (deadline.passed(now)) return std::nullopt;
    // Whatever the input reports (data, its end, an error), the next read
    // tells which; a printer that wants attention ends the wait.
    const InputWait input = wait_for_input(input_->descriptor(), deadline.left(now), beside_);
    if (input.attention && !input.ready) return std::nullopt;
  }
}

}  // namespace console
