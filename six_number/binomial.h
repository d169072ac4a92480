#pragma once
// Binomial coefficients, exact in 128 bits: the sizes of the index of
// groups, of the game searched for a line left, and of the count of the
// share.

namespace six_number {

// C(n, k); 0 when k < 0 or n < k. Exact for n up to a few million.
constexpr unsigned __int128 binomial(long long n, int k) {
  if (k < 0 || n < k) return 0;
  // C(n, i + 1) = C(n, i) (n - i) / (i + 1), exact at every step.
  unsigned __int128 c = 1;
  for (int i = 0; i < k; ++i) c = c * static_cast<unsigned __int128>(n - i) / static_cast<unsigned __int128>(i + 1);
  return c;
}

}  // namespace six_number
