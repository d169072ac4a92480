#pragma once
// The number of bits set in a word, the one way the suite counts them.

#include <cstdint>

namespace base {

// The processor's instruction where the build targets one, else a few
// shifts and masks: the baseline x86-64 has no such instruction, and there
// std::popcount is a call into the compiler's library.
inline unsigned bit_count(std::uint64_t v) {
#ifdef __POPCNT__
  return static_cast<unsigned>(__builtin_popcountll(v));
#else
  v = v - ((v >> 1) & 0x5555555555555555ull);
  v = (v & 0x3333333333333333ull) + ((v >> 2) & 0x3333333333333333ull);
  v = (v + (v >> 4)) & 0x0F0F0F0F0F0F0F0Full;
  return static_cast<unsigned>((v * 0x0101010101010101ull) >> 56);
#endif
}

}  // namespace base
