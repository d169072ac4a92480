#include "spralin/count.h"

#include <cfloat>
#include <cmath>

#include "console/format.h"

namespace spralin {

namespace {

// The binomial coefficient C(n, k) for 0 <= k <= n, with the sign given,
// computed by the multiplicative formula whose partial products C(n-k+i, i)
// never exceed the result, in long double so that only a result beyond the
// double range leaves it.
CombinationCount exact_count(long n, long k, bool negative) {
  if (k > n - k) k = n - k;
  long double value = 1;
  for (long i = 1; i <= k; ++i) {
    value = value * static_cast<long double>(n - k + i) / static_cast<long double>(i);
    if (value > static_cast<long double>(DBL_MAX)) return {0, true};
  }
  const double rounded = static_cast<double>(std::round(value));
  return {negative ? -rounded : rounded, false};
}

}  // namespace

CombinationCount combination_count(std::int16_t game_size, std::int16_t combination_size) {
  double factorial = 1;
  for (int j = 1; j <= combination_size; ++j) factorial = j * factorial;
  double falling_product = 1;
  for (int i = game_size - combination_size + 1; i <= game_size; ++i) falling_product = i * falling_product;
  if (std::isfinite(factorial) && std::isfinite(falling_product)) return {falling_product / factorial, false};

  // One product left the double range: count without overflow. A factor 0
  // among game_size - combination_size + 1 ... game_size makes it 0; with
  // all factors negative the count is (-1)^k C(k - n - 1, k).
  const long n = game_size;
  const long k = combination_size;
  if (n - k + 1 <= 0 && n >= 0) return {0, false};
  if (n < 0) return exact_count(k - n - 1, k, k % 2 != 0);
  return exact_count(n, k, false);
}

std::string count_text(const CombinationCount& count) {
  if (count.beyond_range) return " MORE THAN 1D+308 ";
  return console::format_real(count.value);
}

}  // namespace spralin
