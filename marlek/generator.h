#pragma once
// The candidate generator: six different numbers, none exactly one above the
// number drawn just before it, holding the mandatory number, with a sum
// inside the window. A refused draw is repeated for its position alone; a
// failed mandatory or sum test throws the whole candidate away.

#include <cstdint>

#include "base/random.h"
#include "marlek/parameters.h"
#include "six_number/state_repeats.h"

namespace marlek {

class CandidateGenerator {
 public:
  enum class Attempt {
    formed,       // six numbers that pass every test of the generator
    thrown_away,  // the mandatory or the sum test failed
    never,        // a position can never be filled (see below)
  };

  // Every state of the 24-bit source, which has a single full cycle.
  static constexpr std::uint32_t states = six_number::StateSet::states;

  CandidateGenerator(const Parameters& parameters, base::RandomSource& random)
      : random_(random),
        game_size_(parameters.game_size),
        mandatory_(parameters.mandatory_number),
        sums_(parameters.sums) {}

  // One candidate from its first draw. `step` is called after every draw.
  // Whether a repeated draw is refused depends only on the source's state
  // before it, the earlier positions being fixed; once a position has been
  // refused for all 2^24 states in a row, no state can ever fill it, and
  // the attempt reports `never`.
  template <class Step>
  Attempt attempt(Combination& candidate, Step&& step) {
    candidate[0] = draw();
    step();
    for (int k = 1; k < 6; ++k) {
      std::uint32_t refused = 0;
      for (;;) {
        const int number = draw();
        step();
        if (!refuses(candidate, k, number)) {
          candidate[k] = static_cast<std::int16_t>(number);
          break;
        }
        if (++refused == states) return Attempt::never;
      }
    }
    bool holds_mandatory = false;
    std::int32_t sum = 0;
    for (const std::int16_t number : candidate) {
      holds_mandatory |= number == mandatory_;
      sum += number;
    }
    if (!holds_mandatory || !sums_.contains(sum)) return Attempt::thrown_away;
    return Attempt::formed;
  }

 private:
  int draw() { return random_.next_number(game_size_); }

  // A draw for position k repeats one of the earlier numbers or is exactly
  // one above the number drawn just before it.
  static bool refuses(const Combination& candidate, int k, int number) {
    if (number == candidate[k - 1] + 1) return true;
    for (int i = 0; i < k; ++i)
      if (candidate[i] == number) return true;
    return false;
  }

  base::RandomSource& random_;
  std::int16_t game_size_;
  std::int16_t mandatory_;
  SumWindow sums_;
};

}  // namespace marlek
