#pragma once
// The programs' random source: a 24-bit linear congruential generator giving
// uniform single-precision numbers in [0, 1), re-seeded from a double.

#include <cstdint>

namespace console {

class RandomSource {
 public:
  static constexpr std::uint32_t initial_state = 327680;

  // s := (s * 16598013 + 12820163) mod 2^24; the result is s / 2^24.
  float next() {
    state_ = (state_ * 16598013u + 12820163u) & 0xFFFFFFu;
    return static_cast<float>(state_) * (1.0f / 16777216.0f);
  }
  // x := XOR of the two most significant 16-bit words of v as a double;
  // s := (s mod 256) + 256 * x.
  void reseed(double v);

  std::uint32_t state() const { return state_; }
  void set_state(std::uint32_t s) { state_ = s & 0xFFFFFFu; }

 private:
  std::uint32_t state_ = initial_state;
};

}  // namespace console
