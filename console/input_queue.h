#pragma once
// What the keyboard has given that the program has not taken yet: the keys
// typed ahead, an F10 and a Ctrl-Break held for the next step boundary that
// can act on them, and (plain mode) the end of the input.

#include <cstddef>
#include <deque>

#include "console/platform.h"

namespace console {

class InputQueue {
 public:
  // Keys typed ahead while the program works; a line entry takes keys
  // beyond that (a paste), up to a bound that only a runaway input reaches.
  static constexpr std::size_t type_ahead_limit = 64;
  static constexpr std::size_t entry_type_ahead_limit = 64 * 1024;

  // A key typed: kept while there is room; one that finds no room during a
  // line entry is refused (see take_refusal), otherwise it is dropped.
  void add_key(const KeyEvent& key);
  bool has_key() const { return !keys_.empty(); }
  // The oldest key typed ahead; there must be one.
  KeyEvent take_key();
  void discard_keys() { keys_.clear(); }

  // While one lives, keys are kept up to the bound of a line entry.
  class LineEntry {
   public:
    explicit LineEntry(InputQueue& queue) : queue_(queue) { queue_.entering_line_ = true; }
    ~LineEntry() { queue_.entering_line_ = false; }
    LineEntry(const LineEntry&) = delete;
    LineEntry& operator=(const LineEntry&) = delete;

   private:
    InputQueue& queue_;
  };
  // Whether a key was refused since the last call.
  bool take_refusal();

  void hold_f10() { f10_held_ = true; }
  void drop_f10() { f10_held_ = false; }
  bool f10_held() const { return f10_held_; }

  void hold_break() { break_held_ = true; }
  void drop_break() { break_held_ = false; }
  bool break_held() const { return break_held_; }

  void mark_input_ended() { input_ended_ = true; }
  bool input_ended() const { return input_ended_; }

 private:
  std::deque<KeyEvent> keys_;
  bool entering_line_ = false;
  bool refused_ = false;
  bool f10_held_ = false;
  bool break_held_ = false;
  bool input_ended_ = false;
};

}  // namespace console
