// Draws in increasing order a < b < c < d < e < f, walked by their first
// five numbers. For a group of three x < y < z, mask(x, y, z) holds the
// numbers w > z such that some line holds x, y, z and w. A draw is covered
// when one of its fifteen groups of four lies in a line, which the masks
// tell level by level:
//   a b c d     covered with every e f when d is in mask(a, b, c);
//   a b c d e   covered with every f when e is in the union U4 of the four
//               masks of the groups of three inside a b c d;
//   otherwise   a..e f is covered exactly when f is in the union of the ten
//               masks of the groups of three inside a..e, so one popcount
//               counts all the f of the prefix.

#include <cstdint>
#include <vector>

#include "base/bit_count.h"
#include "base/parallel_chunks.h"
#include "tamber/coverage/methods.h"

namespace tamber::coverage {

namespace {

class PrefixCounter {
 public:
  PrefixCounter(int game_size, std::span<const Combination> lines) : n_(game_size) {
    // Numbers 1..n are bits 0..n-1.
    masks_.assign(static_cast<std::size_t>(n_) * (n_ - 1) / 2 * n_, 0);
    for (const Combination& line : lines) {
      int v[6];
      for (int k = 0; k < 6; ++k) v[k] = line[k] - 1;
      for (int i = 0; i < 3; ++i)
        for (int j = i + 1; j < 4; ++j)
          for (int k = j + 1; k < 5; ++k)
            for (int l = k + 1; l < 6; ++l) row(v[i], v[j])[v[k]] |= std::uint64_t{1} << v[l];
    }
    for (int a = 0; a + 5 < n_; ++a)
      for (int b = a + 1; b + 4 < n_; ++b) prefixes_.push_back({a, b});
  }

  std::size_t chunks() const { return prefixes_.size(); }

  // The covered draws that begin with the chunk's a and b.
  std::uint64_t count(std::size_t chunk) const {
    const int n = n_;
    const int a = prefixes_[chunk].a;
    const int b = prefixes_[chunk].b;
    const std::uint64_t* rab = row(a, b);
    std::uint64_t covered = 0;
    for (int c = b + 1; c + 3 < n; ++c) {
      const std::uint64_t* rac = row(a, c);
      const std::uint64_t* rbc = row(b, c);
      const std::uint64_t m3 = rab[c];
      for (int d = c + 1; d + 2 < n; ++d) {
        if ((m3 >> d) & 1) {
          const std::uint64_t above = static_cast<std::uint64_t>(n - 1 - d);
          covered += above * (above - 1) / 2;
          continue;
        }
        const std::uint64_t u4 = m3 | rab[d] | rac[d] | rbc[d];
        const std::uint64_t* rad = row(a, d);
        const std::uint64_t* rbd = row(b, d);
        const std::uint64_t* rcd = row(c, d);
        for (int e = d + 1; e + 1 < n; ++e) {
          if ((u4 >> e) & 1) {
            covered += static_cast<std::uint64_t>(n - 1 - e);
          } else {
            const std::uint64_t u5 = u4 | rab[e] | rac[e] | rbc[e] | rad[e] | rbd[e] | rcd[e];
            covered += base::bit_count(u5 >> (e + 1));
          }
        }
      }
    }
    return covered;
  }

 private:
  struct Prefix {
    int a, b;
  };

  // The masks of x, y and every z, at index z.
  std::uint64_t* row(int x, int y) { return masks_.data() + pair_index(x, y) * n_; }
  const std::uint64_t* row(int x, int y) const { return masks_.data() + pair_index(x, y) * n_; }
  std::size_t pair_index(int x, int y) const {
    return static_cast<std::size_t>(x) * (2 * n_ - x - 1) / 2 + (y - x - 1);
  }

  int n_;
  std::vector<std::uint64_t> masks_;
  std::vector<Prefix> prefixes_;
};

}  // namespace

double prefix_work(int game_size) {
  // Some 6.5 ns a prefix of five when few prefixes are covered early, the
  // slow case (a dense system takes a third of that).
  return static_cast<double>(six_number::binomial(game_size, 5)) * 6.5 +
         static_cast<double>(six_number::binomial(game_size, 3));
}

std::optional<Count> count_by_prefixes(int game_size, std::span<const Combination> lines,
                                       const std::function<bool()>& keep_going, const base::Workers& workers) {
  if (game_size < 6) return Count{0};
  if (game_size > 64) return std::nullopt;
  const PrefixCounter counter(game_size, lines);
  struct alignas(64) Sum {
    std::uint64_t value = 0;
  };
  std::vector<Sum> sums(std::max(1u, workers.threads));
  const bool done = base::run_chunks(counter.chunks(), workers, keep_going, [&](std::size_t chunk, unsigned worker) {
    sums[worker].value += counter.count(chunk);
  });
  if (!done) return std::nullopt;
  Count covered = 0;
  for (const Sum& sum : sums) covered += sum.value;
  return covered;
}

}  // namespace tamber::coverage
