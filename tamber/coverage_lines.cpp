// The covered draws counted line by line: the draws S near a line L (four
// or more numbers in common) number C(6,4) C(n-6,2) + 6 (n-6) + 1, and the
// covered draws are the sum over the lines of those near L that no earlier
// line L' is near. Such an S splits into K = S ∩ L, of four, five or six
// numbers, and the rest X outside L. An earlier L' is near S exactly when
//   |K ∩ L'| + |X ∩ L'| >= 4,
// which needs |L ∩ L'| >= 2, so the earlier lines that matter are found
// through an index from pairs of numbers to the lines that hold them. For
// each of the 22 choices of K, with c = |K ∩ L'|:
//   K = L        the draw L itself, when c >= 4;
//   |K| = 5      every X when c >= 4; when c = 3, the one X in L' \ L;
//   |K| = 4      every X when c = 4; when c = 3, the pairs X touching L' \ L;
//                when c = 2, the pairs X inside L' \ L.
// The numbers and pairs so marked are gathered per K and counted once.

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

#include "tamber/coverage_chunks.h"
#include "tamber/coverage_methods.h"

namespace tamber::coverage {

namespace {

// Positions 0..5 of a line as bits; the choices of K and the pairs of
// positions, with what an earlier line meeting L in a given set of
// positions does to each.
struct Tables {
  // K: bit 0 is L itself, bits 1..6 the fives without position r - 1,
  // bits 7..21 the fours.
  std::array<std::uint8_t, 15> four{};  // the masks of the fours
  std::array<std::uint8_t, 15> pair{};  // the masks of the pairs of positions
  std::array<std::array<std::uint8_t, 6>, 15> pairs_in_four{};
  std::array<std::uint32_t, 64> whole{};  // the K near every draw: c >= 4
  struct Marks {
    std::uint8_t count = 0;
    std::array<std::uint8_t, 21> which{};
  };
  std::array<Marks, 64> five_numbers;  // fives with c = 3: add the numbers of L' \ L
  std::array<Marks, 64> four_numbers;  // fours with c = 3: add the numbers of L' \ L
  std::array<Marks, 64> pair_pairs;    // pairs of positions inside the meeting: add the pairs of L' \ L

  Tables() {
    int f = 0, p = 0;
    for (unsigned m = 0; m < 64; ++m) {
      if (std::popcount(m) == 4) four[f++] = static_cast<std::uint8_t>(m);
      if (std::popcount(m) == 2) pair[p++] = static_cast<std::uint8_t>(m);
    }
    for (int k = 0; k < 15; ++k) {
      int q = 0;
      for (int t = 0; t < 15; ++t)
        if ((pair[t] & four[k]) == pair[t]) pairs_in_four[k][q++] = static_cast<std::uint8_t>(t);
    }
    for (unsigned m = 0; m < 64; ++m) {
      if (std::popcount(m) >= 4) whole[m] |= 1;
      for (int r = 0; r < 6; ++r) {
        const int c = std::popcount(m & (0x3Fu & ~(1u << r)));
        if (c >= 4) whole[m] |= 1u << (1 + r);
        if (c == 3) five_numbers[m].which[five_numbers[m].count++] = static_cast<std::uint8_t>(r);
      }
      for (int k = 0; k < 15; ++k) {
        const int c = std::popcount(m & four[k]);
        if (c == 4) whole[m] |= 1u << (7 + k);
        if (c == 3) four_numbers[m].which[four_numbers[m].count++] = static_cast<std::uint8_t>(k);
      }
      for (int t = 0; t < 15; ++t)
        if ((pair[t] & m) == pair[t]) pair_pairs[m].which[pair_pairs[m].count++] = static_cast<std::uint8_t>(t);
    }
  }
};

const Tables& tables() {
  static const Tables t;
  return t;
}

constexpr int kNumberBits = 15;  // numbers up to 32767

std::uint32_t pair_code(int x, int y) { return static_cast<std::uint32_t>(x) << kNumberBits | static_cast<std::uint32_t>(y); }

class LineCounter {
 public:
  LineCounter(int game_size, std::span<const Line> lines) : n_(game_size), lines_(lines) {
    // Index: every pair of every line as (pair, line), sorted, so that the
    // lines holding a pair are a run in increasing line order.
    index_.reserve(lines.size() * 15);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const Line& l = lines[i];
      for (int p = 0; p < 5; ++p)
        for (int q = p + 1; q < 6; ++q) index_.push_back(std::uint64_t{pair_code(l[p], l[q])} << 32 | i);
    }
    std::sort(index_.begin(), index_.end());
    // The earlier lines each line meets through its pairs, to cut the work
    // into even chunks.
    // A line with no earlier line to meet costs about as much as twenty visits.
    std::vector<std::uint64_t> work(lines.size(), 20);
    for (std::size_t start = 0; start < index_.size();) {
      std::size_t end = start;
      while (end < index_.size() && (index_[end] >> 32) == (index_[start] >> 32)) ++end;
      for (std::size_t k = start; k < end; ++k) work[index_[k] & 0xFFFFFFFFu] += k - start;
      start = end;
    }
    constexpr std::uint64_t kChunkWork = 20000;
    std::uint64_t sum = 0;
    chunk_starts_.push_back(0);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      sum += work[i];
      if (sum >= kChunkWork) {
        chunk_starts_.push_back(i + 1);
        sum = 0;
      }
    }
    if (chunk_starts_.back() != lines.size()) chunk_starts_.push_back(lines.size());
  }

  std::size_t chunks() const { return chunk_starts_.size() - 1; }

  // Scratch space of one thread.
  struct Scratch {
    explicit Scratch(int game_size) : position(game_size + 1, 0), stamp(game_size + 1, 0) {}
    std::vector<std::uint8_t> position;  // 1 + position in the current line, 0 outside it
    std::vector<std::uint32_t> stamp;    // numbers already met in the current set
    std::uint32_t current = 0;
    std::array<std::vector<std::int16_t>, 6> five_numbers;
    std::array<std::vector<std::int16_t>, 15> four_numbers;
    std::array<std::vector<std::uint32_t>, 15> pairs;
    std::vector<std::uint32_t> merged;
  };

  // The draws first covered by the lines of the chunk.
  Count count(std::size_t chunk, Scratch& s) const {
    Count sum = 0;
    for (std::size_t i = chunk_starts_[chunk]; i < chunk_starts_[chunk + 1]; ++i) sum += new_draws(i, s);
    return sum;
  }

 private:
  Count new_draws(std::size_t i, Scratch& s) const {
    const Tables& t = tables();
    const Line& l = lines_[i];
    for (int k = 0; k < 6; ++k) s.position[l[k]] = static_cast<std::uint8_t>(k + 1);
    for (auto& v : s.five_numbers) v.clear();
    for (auto& v : s.four_numbers) v.clear();
    for (auto& v : s.pairs) v.clear();
    std::uint32_t whole = 0;

    for (int pi = 0; pi < 15; ++pi) {
      const int p = std::countr_zero(t.pair[pi]);
      const int q = 31 - std::countl_zero(static_cast<std::uint32_t>(t.pair[pi]));
      const std::uint64_t key = std::uint64_t{pair_code(l[p], l[q])} << 32;
      const auto begin = std::lower_bound(index_.begin(), index_.end(), key);
      const auto end = std::lower_bound(begin, index_.end(), key | i);
      for (auto it = begin; it != end; ++it) {
        const Line& other = lines_[*it & 0xFFFFFFFFu];
        unsigned meet = 0;
        std::int16_t outside[6];
        int outside_count = 0;
        for (const std::int16_t y : other) {
          const unsigned at = s.position[y];
          if (at != 0) {
            meet |= 1u << (at - 1);
          } else {
            outside[outside_count++] = y;
          }
        }
        // Each earlier line once: through the first pair of positions it meets.
        const unsigned first = meet & (0u - meet);
        const unsigned rest = meet ^ first;
        if ((first | (rest & (0u - rest))) != t.pair[pi]) continue;

        whole |= t.whole[meet];
        const auto& fives = t.five_numbers[meet];
        for (int k = 0; k < fives.count; ++k)
          s.five_numbers[fives.which[k]].insert(s.five_numbers[fives.which[k]].end(), outside, outside + outside_count);
        const auto& fours = t.four_numbers[meet];
        for (int k = 0; k < fours.count; ++k)
          s.four_numbers[fours.which[k]].insert(s.four_numbers[fours.which[k]].end(), outside, outside + outside_count);
        const auto& pairs = t.pair_pairs[meet];
        for (int k = 0; k < pairs.count; ++k) {
          auto& v = s.pairs[pairs.which[k]];
          for (int x = 0; x + 1 < outside_count; ++x)
            for (int y = x + 1; y < outside_count; ++y) v.push_back(pair_code(outside[x], outside[y]));
        }
      }
    }

    const std::uint64_t rest = static_cast<std::uint64_t>(n_ - 6);
    const std::uint64_t rest_pairs = rest * (rest - 1) / 2;
    std::uint64_t covered = whole & 1;
    for (int r = 0; r < 6; ++r) {
      if (whole & (1u << (1 + r))) {
        covered += rest;
      } else {
        covered += distinct(s.five_numbers[r], s);
      }
    }
    for (int k = 0; k < 15; ++k) {
      if (whole & (1u << (7 + k))) {
        covered += rest_pairs;
        continue;
      }
      const std::uint64_t z = distinct(s.four_numbers[k], s);  // leaves them stamped
      const std::uint64_t untouched = rest - z;
      covered += rest_pairs - untouched * (untouched - 1) / 2;
      s.merged.clear();
      for (const std::uint8_t pi : t.pairs_in_four[k]) {
        for (const std::uint32_t code : s.pairs[pi]) {
          if (s.stamp[code >> kNumberBits] != s.current && s.stamp[code & ((1u << kNumberBits) - 1)] != s.current)
            s.merged.push_back(code);
        }
      }
      std::sort(s.merged.begin(), s.merged.end());
      covered += static_cast<std::uint64_t>(std::unique(s.merged.begin(), s.merged.end()) - s.merged.begin());
    }

    for (int k = 0; k < 6; ++k) s.position[l[k]] = 0;
    return draws_near_one_line(n_) - covered;
  }

  // How many different numbers v holds; stamps them as the current set.
  static std::uint64_t distinct(const std::vector<std::int16_t>& v, Scratch& s) {
    if (++s.current == 0) {
      std::fill(s.stamp.begin(), s.stamp.end(), 0);
      s.current = 1;
    }
    std::uint64_t count = 0;
    for (const std::int16_t x : v) {
      if (s.stamp[x] != s.current) {
        s.stamp[x] = s.current;
        ++count;
      }
    }
    return count;
  }

  int n_;
  std::span<const Line> lines_;
  std::vector<std::uint64_t> index_;
  std::vector<std::size_t> chunk_starts_;
};

}  // namespace

double line_work(int game_size, std::size_t lines) {
  if (game_size < 6) return 0;
  // Visits of earlier lines through shared pairs, pairs spread evenly.
  const double entries = 15.0 * static_cast<double>(lines);
  const double pairs = static_cast<double>(binomial(game_size, 2));
  const double visits = entries * entries / (2 * pairs);
  return entries * 40 + visits * 25;
}

std::optional<Count> count_by_lines(int game_size, std::span<const Line> lines,
                                    const std::function<bool()>& keep_going, unsigned threads) {
  if (game_size < 6) return Count{0};
  if (!keep_going()) return std::nullopt;
  const LineCounter counter(game_size, lines);
  threads = std::max(1u, threads);
  struct alignas(64) Sum {
    Count value = 0;
  };
  std::vector<Sum> sums(threads);
  std::vector<std::unique_ptr<LineCounter::Scratch>> scratch(threads);
  const bool done = run_chunks(counter.chunks(), threads, keep_going, [&](std::size_t chunk, unsigned worker) {
    if (!scratch[worker]) scratch[worker] = std::make_unique<LineCounter::Scratch>(game_size);
    sums[worker].value += counter.count(chunk, *scratch[worker]);
  });
  if (!done) return std::nullopt;
  Count covered = 0;
  for (const Sum& sum : sums) covered += sum.value;
  return covered;
}

}  // namespace tamber::coverage
