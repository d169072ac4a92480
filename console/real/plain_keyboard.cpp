#include "console/real/plain_keyboard.h"

#include <unistd.h>

#include <cerrno>

#include "console/real/input_wait.h"
#include "console/real/key_decoding.h"
#include "console/real/signals.h"

namespace console {

PlainKeyboard::PlainKeyboard() = default;

std::optional<KeyEvent> PlainKeyboard::take_key() {
  for (;;) {
    if (pending_.empty()) {
      if (lost_ || ended_) return std::nullopt;
      if (!wait_for_input(std::chrono::milliseconds(0)).ready) return std::nullopt;
      char bytes[256];
      const ssize_t n = ::read(STDIN_FILENO, bytes, sizeof bytes);
      if (n == 0) ended_ = true;
      if (n < 0 && errno != EINTR && errno != EAGAIN) lost_ = true;
      if (n <= 0) return std::nullopt;
      pending_.assign(bytes, static_cast<std::size_t>(n));
    }
    const char byte = pending_.front();
    pending_.erase(0, 1);
    wchar_t c = 0;
    const std::size_t used = std::mbrtowc(&c, &byte, 1, &state_);
    if (used == static_cast<std::size_t>(-2)) continue;  // more bytes to come
    if (used == static_cast<std::size_t>(-1)) {           // not a character: dropped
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
    const bool time_up = deadline.passed(now);
    const InputWait input = wait_for_input(deadline.left(now));
    if (termination_requested() || input.lost) return hangup;
    if (time_up) return std::nullopt;
    if (input.attention && !input.ready) return std::nullopt;
  }
}

}  // namespace console
