#pragma once
// The wait of both keyboards: for standard input, a termination signal,
// the printer or a deadline, without using the processor meanwhile.

#include <chrono>
#include <optional>

namespace console {

struct InputWait {
  bool ready = false;  // standard input has something (or its end) to read
  bool lost = false;   // standard input reports an error or a hang-up with nothing to read
  bool attention = false;  // the descriptor of watch_beside_input is readable
};

// A descriptor that also ends the wait when it is readable (the printer's,
// see Printer::attention_descriptor), so that the keyboard returns and the
// console looks after it; nothing: none.
void watch_beside_input(std::optional<int> fd);

// Waits at most `wait` (negative: without end; zero: only a look).
InputWait wait_for_input(std::chrono::milliseconds wait);
// The same for another descriptor than standard input.
InputWait wait_for_input(int fd, std::chrono::milliseconds wait);

// While one lives, the signal of a changed window size (which curses turns
// into a resize key) is held back on the calling thread everywhere but
// inside wait_for_input. A resize that comes just before a wait then still
// ends it, and a wait without a time limit never misses one.
class ResizeSignalBlock {
 public:
  ResizeSignalBlock();
  ~ResizeSignalBlock();
  ResizeSignalBlock(const ResizeSignalBlock&) = delete;
  ResizeSignalBlock& operator=(const ResizeSignalBlock&) = delete;

 private:
  bool was_blocked_ = false;
};

// A wait of `timeout` for a key as a deadline, and what is left of it.
class KeyDeadline {
 public:
  explicit KeyDeadline(std::chrono::milliseconds timeout);
  bool passed(std::chrono::steady_clock::time_point now) const;
  // What to wait now, at most until `also` (another deadline): zero once
  // passed, negative without end.
  std::chrono::milliseconds left(std::chrono::steady_clock::time_point now,
                                 std::chrono::steady_clock::time_point also =
                                     std::chrono::steady_clock::time_point::max()) const;

 private:
  bool forever_;
  std::chrono::steady_clock::time_point deadline_;
};

// True when the terminal on standard input has hung up (the device reports
// a hang-up or an error).
bool terminal_hung_up();

}  // namespace console
