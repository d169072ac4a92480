#pragma once
// console/real/io/: what the real devices and the signal handlers share
// below them. The wait for input (this header), the screen as text, the
// glyph table and cell styles, the locale, and the descriptor a
// termination signal wakes.
//
// The wait of both keyboards: for standard input, a termination signal,
// the printer or a deadline, without using the processor meanwhile. A
// continue of the job (SIGCONT) ends it too (see take_continued in
// console/real/process/signals.h).

#include <array>
#include <chrono>

namespace console {

struct InputWait {
  bool ready = false;      // standard input has something (or its end) to read
  bool lost = false;       // standard input reports an error or a hang-up with nothing to read
  bool attention = false;  // a descriptor of the InputWatch is readable
};

// Descriptors that also end a wait for input when they are readable, so
// that the keyboard returns and the console looks after what they belong
// to: the printer's (see Printer::attention_descriptor), and the sound
// process's while a tune plays. The program's start owns one and hands it
// to the keyboard, the printer's side and the speaker; all on the
// program's own thread.
class InputWatch {
 public:
  static constexpr std::size_t capacity = 2;  // the printer and the sound
  // Watches `fd` too (-1 is none); false when the watch is full.
  bool add(int fd);
  void remove(int fd);
  const std::array<int, capacity>& descriptors() const { return fds_; }
  // A watch of nothing, for keyboards that have no other.
  static const InputWatch& none();

 private:
  std::array<int, capacity> fds_{-1, -1};
};

// Waits at most `wait` (negative: without end; zero: only a look).
InputWait wait_for_input(std::chrono::milliseconds wait, const InputWatch& beside = InputWatch::none());
// The same for another descriptor than standard input.
InputWait wait_for_input(int fd, std::chrono::milliseconds wait, const InputWatch& beside = InputWatch::none());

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
  std::chrono::milliseconds left(
      std::chrono::steady_clock::time_point now,
      std::chrono::steady_clock::time_point also = std::chrono::steady_clock::time_point::max()) const;

 private:
  bool forever_;
  std::chrono::steady_clock::time_point deadline_;
};

// True when the terminal on standard input has hung up (the device reports
// a hang-up or an error).
bool terminal_hung_up();

}  // namespace console
