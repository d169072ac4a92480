/*
 * Mixes a double's top 32 bits into the generator's state; 1.0 contributes 0x3FF0.
 */
#include "base/random.h"

#include <bit>

namespace base {

void RandomSource::reseed(double v) {
  const auto bits = std::bit_cast<std::uint64_t>(v);
  const std::uint32_t x = ((bits >> 48) ^ (bits >> 32)) & 0xFFFFu;
  state_ = (state_ & 0xFFu) | (x << 8);
}

}  // namespace base
