#pragma once
// Watches the random state at the start of each candidate. A candidate,
// and with it the state at the start of the next one, depends on that state
// alone, so the start states walk a fixed path that ends in a cycle. When a
// start state comes back with no line printed since it was first seen, the
// same fruitless round follows for ever. Brent's cycle detection finds such
// a return with O(1) memory: a mark is left on a start state and moved to
// the current one after 1, 2, 4, 8, ... further starts; once the walk is in
// its cycle and the stride has reached the cycle's length, it meets the mark.
// A printed line starts the watch afresh.

#include <cstdint>

namespace marlek {

class RepeatWatch {
 public:
  // True when the state equals the mark, left at an earlier start with no
  // line printed since.
  bool returns(std::uint32_t state) {
    if (marked_ && state == mark_) return true;
    if (!marked_ || ++since_mark_ == stride_) {
      mark_ = state;
      marked_ = true;
      stride_ *= 2;
      since_mark_ = 0;
    }
    return false;
  }

  void line_printed() {
    marked_ = false;
    stride_ = 1;
    since_mark_ = 0;
  }

 private:
  bool marked_ = false;
  std::uint32_t mark_ = 0;
  std::uint64_t stride_ = 1;
  std::uint64_t since_mark_ = 0;
};

}  // namespace marlek
