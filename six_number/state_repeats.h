#pragma once
// Two ways to know that a walk through states of the random source has come
// back to where it was, for the proofs that a run can print no more.
//
// A walk whose next state follows from the current one alone repeats for
// ever once a state comes back. StateSet remembers every state of the
// 24-bit source that was seen, so it tells the first return at once, for
// 2 MiB. CycleWatch (Brent's method) needs only a mark: it is moved to the
// current state after 2, 4, 8, ... further states, and once the walk is in
// its cycle and the stride has reached the cycle's length, the walk meets
// the mark. It finds the return later than the set (up to a few times the
// cycle's length) but can be started afresh at no cost.
//
// TAMBER's proof holds from the first repeated state at the start of a
// candidate, and a run ends on it, so it keeps the set: Brent's later find
// would cost a run a few more laps of the source. MARLEK's proof needs a
// return with no line printed since the state was first seen, so the watch
// starts afresh at every printed line (millions a second), which only the
// mark can do. TAMBER watches its rare loops that never come back to D1
// with a CycleWatch too.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace six_number {

class StateSet {
 public:
  // Every state of the 24-bit source, which has a single full cycle.
  static constexpr std::uint32_t states = std::uint32_t{1} << 24;

  // Without room for the states when `used` is false (a run that draws
  // nothing).
  explicit StateSet(bool used = true) : words_(used ? states / 64 : 0, 0) {}

  // The word of the state is about to be looked at: load it meanwhile.
  void prefetch(std::uint32_t state) const { __builtin_prefetch(&words_[state >> 6], 1); }

  // True when the state was not in the set; it is in the set afterwards.
  bool insert(std::uint32_t state) {
    std::uint64_t& word = words_[state >> 6];
    const std::uint64_t bit = std::uint64_t{1} << (state & 63);
    if (word & bit) return false;
    word |= bit;
    return true;
  }

  std::size_t memory_bytes() const { return words_.capacity() * sizeof(std::uint64_t); }

 private:
  std::vector<std::uint64_t> words_;
};

// `State` is any value with ==.
template <class State>
class CycleWatch {
 public:
  // True when the state equals the mark, left at an earlier state since the
  // last restart.
  bool returns(const State& state) {
    if (marked_ && state == mark_) return true;
    if (!marked_ || ++since_mark_ == stride_) {
      mark_ = state;
      marked_ = true;
      stride_ *= 2;
      since_mark_ = 0;
    }
    return false;
  }

  // Forgets the mark: what was seen before no longer counts.
  void restart() {
    marked_ = false;
    stride_ = 1;
    since_mark_ = 0;
  }

 private:
  bool marked_ = false;
  State mark_{};
  std::uint64_t stride_ = 1;
  std::uint64_t since_mark_ = 0;
};

}  // namespace six_number
