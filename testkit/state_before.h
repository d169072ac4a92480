#pragma once
// The state of the random source that comes before a given one, so that a
// test can make the next draw come from the state it wants.

#include <cstdint>

namespace testkit {

// The state s whose step (s x 16598013 + 12820163 mod 2^24) gives `next`:
// the step taken back by the inverse of the multiplier modulo 2^24.
inline std::uint32_t state_before(std::uint32_t next) {
  std::uint32_t inverse = 1;  // by Newton's iteration, each doubling the bits that hold
  for (int i = 0; i < 5; ++i) inverse *= 2 - 16598013u * inverse;
  return ((next - 12820163u) * inverse) & 0xFFFFFFu;
}

}  // namespace testkit
