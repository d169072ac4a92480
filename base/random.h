#pragma once
// The programs' random source: a 24-bit linear congruential generator giving
// uniform numbers in [0, 1), re-seeded from a double, and the lotto numbers
// drawn from it.

#include <cstdint>

namespace base {

// The lotto number that state s gives in a game of game_size numbers: the
// whole part of r x game_size, plus 1, with r = s / 2^24. The product is
// taken exactly, as s x game_size / 2^24 in integers (a rounded product
// would turn 12.99999964 into 13): the shift of the signed 64-bit product
// divides by 2^24 rounding down, so negative game sizes get the floor too.
constexpr int lotto_number(std::uint32_t s, int game_size) {
  return static_cast<int>((static_cast<std::int64_t>(s) * game_size) >> 24) + 1;
}

class RandomSource {
 public:
  static constexpr std::uint32_t initial_state = 327680;

  // s := (s * 16598013 + 12820163) mod 2^24; the result is s / 2^24, a
  // real that a double holds exactly.
  double next() {
    step();
    return static_cast<double>(state_) * (1.0 / 16777216.0);
  }
  // One draw of a lotto number from 1 to game_size (numbers of 1 and
  // below for a game_size below 1) from the next state.
  int next_number(int game_size) {
    step();
    return lotto_number(state_, game_size);
  }
  // x := XOR of the two most significant 16-bit words of v as a double;
  // s := (s mod 256) + 256 * x.
  void reseed(double v);

  std::uint32_t state() const { return state_; }
  void set_state(std::uint32_t s) { state_ = s & 0xFFFFFFu; }

 private:
  void step() { state_ = (state_ * 16598013u + 12820163u) & 0xFFFFFFu; }

  std::uint32_t state_ = initial_state;
};

}  // namespace base
