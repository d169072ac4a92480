#include "console/real/terminal/curses_keyboard.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>

#include "console/real/process/signals.h"
#include "console/real/terminal/curses_display.h"
#include "console/real/terminal/key_decoding.h"

namespace console {
namespace {

using Kind = KeyEvent::Kind;
constexpr int escape_delay_ms = 25;
constexpr std::uint32_t ctrl_z = 26;

// Ctrl-Z, which raw mode hands over as a character: the job stops as the
// terminal would stop it, with SIGTSTP to its process group. The curses
// library's handler gives the terminal back first and, once the job goes
// on (fg), takes it again and draws the screen anew.
void suspend_job() { ::kill(0, SIGTSTP); }

}  // namespace

CursesKeyboard::CursesKeyboard(CursesDisplay& display, const InputWatch& beside)
    : display_(display), beside_(beside), input_is_terminal_(::isatty(STDIN_FILENO)) {
  raw();  // Ctrl-C, Ctrl-P, Ctrl-Z, Ctrl-S are characters; no signals from keys (Ctrl-Z: see suspend_job)
  noecho();
  nonl();
  meta(stdscr, TRUE);
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);  // waiting is done with poll, so that signals end it
  intrflush(stdscr, FALSE);
  set_escdelay(escape_delay_ms);
}

std::optional<KeyEvent> CursesKeyboard::take_key() {
  for (int tries = 0; tries < 64; ++tries) {
    if (auto key = pass_decoded()) return key;
    wint_t value = 0;
    const int status = wget_wch(stdscr, &value);
    std::optional<KeyEvent> event;
    if (status == ERR) {
      const bool announced = input_ready_;
      input_ready_ = false;
      if (!announced) return after_pause();
      // Input was announced but curses gave nothing: the terminal has hung
      // up, or the bytes were no character of the locale (a Latin-1 key in
      // a UTF-8 locale, an 8-bit meta key, a stray paste), which is a key
      // without a meaning. A file or pipe reads as an endless end once it
      // is used up.
      if (!input_is_terminal_) {
        if (terminal_hung_up() || ++empty_reads_ >= 3) ended_ = true;
        return after_pause();
      }
      if (terminal_hung_up()) {
        lost_ = true;
        return std::nullopt;
      }
      event = KeyEvent::of(Kind::other_extended);
    } else {
      input_ready_ = false;
      empty_reads_ = 0;
      event = decode_key(status == KEY_CODE_YES, static_cast<std::uint32_t>(value));
      if (!event) continue;  // a key that means nothing here
      if (*event == KeyEvent::character(ctrl_z)) {
        suspend_job();
        continue;
      }
    }
    sequences_.take(*event, decoded_);
  }
  return pass_decoded();
}

std::optional<KeyEvent> CursesKeyboard::after_pause() {
  sequences_.pause(decoded_);
  return pass_decoded();
}

std::optional<KeyEvent> CursesKeyboard::pass_decoded() {
  while (!decoded_.empty()) {
    const KeyEvent event = decoded_.front();
    decoded_.pop_front();
    if (event.kind == Kind::resize) display_.resized();
    // Dropped or held while the screen cannot be shown.
    if (auto passed = small_window_.take(event, display_.can_show())) return passed;
  }
  return std::nullopt;
}

std::optional<KeyEvent> CursesKeyboard::next_key() {
  while (ready_.empty()) {
    const auto key = take_key();
    const auto now = std::chrono::steady_clock::now();
    if (!key) {
      escape_.expire(now, ready_);
      break;
    }
    escape_.take(*key, now, ready_);
  }
  if (ready_.empty()) return std::nullopt;
  const KeyEvent key = ready_.front();
  ready_.pop_front();
  return key;
}

std::optional<KeyEvent> CursesKeyboard::read(std::chrono::milliseconds timeout) {
  const auto hangup = KeyEvent::of(Kind::hangup);
  if (termination_requested() || display_.finished()) return hangup;
  if (display_.suspended()) return std::nullopt;

  const KeyDeadline deadline(timeout);
  for (;;) {
    if (auto held = small_window_.release(display_.can_show())) return held;
    if (auto event = next_key()) return event;
    if (lost_ || termination_requested()) return hangup;
    if (ended_) {
      if (timeout.count() != 0) return hangup;  // waiting for a key that cannot come
      return std::nullopt;
    }
    const auto now = std::chrono::steady_clock::now();
    display_.tick(now);
    const bool time_up = deadline.passed(now);
    // Not at all when the time is up: then the wait only tells whether the
    // terminal is still there.
    const InputWait input =
        wait_for_input(deadline.left(now, std::min(display_.note_until(), escape_.held_until())), beside_);
    if (take_continued()) display_.continued();
    if (termination_requested() || input.lost) return hangup;
    input_ready_ = input.ready;
    if (time_up) return std::nullopt;
    if (input.attention) return next_key();  // the console looks after the printer or the sound
  }
}

}  // namespace console
