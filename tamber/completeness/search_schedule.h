#pragma once
// When the engine searches for a line that could still be printed (see
// LineSearch): only in games small enough to search, after a run of
// completed candidates without an acceptance. The first search comes after
// `first` such candidates in a row, each further one after twice as many.
// A search that finds a set mostly finds it among the first few it tries,
// and the long ones come only near the end of a system: together they cost
// a small share of the drawing.

#include <cstdint>

namespace tamber {

class SearchSchedule {
 public:
  // The run before the first search in the program; tests that want the
  // end of a small system found sooner give a shorter one (1 or more).
  static constexpr std::uint64_t usual_first = std::uint64_t{1} << 12;

  explicit SearchSchedule(bool searchable, std::uint64_t first = usual_first)
      : first_(first), next_(searchable ? first : never) {}

  // After every completed candidate: true when a search is due now.
  bool due() { return ++since_acceptance_ == next_; }
  // A candidate was accepted: the count starts again.
  void accepted() {
    since_acceptance_ = 0;
    if (next_ != never) next_ = first_;
  }
  // The search found a set: the next comes after twice the run.
  void found_a_set() { next_ *= 2; }
  // No search from now on (for tests of the other proofs).
  void stop() { next_ = never; }

 private:
  static constexpr std::uint64_t never = ~std::uint64_t{0};
  std::uint64_t first_;
  std::uint64_t since_acceptance_ = 0;  // completed candidates since the last acceptance
  std::uint64_t next_;
};

}  // namespace tamber
