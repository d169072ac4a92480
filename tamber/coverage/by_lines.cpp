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
// So each K is near every X (`whole`), or gathers a set Z(K) of numbers
// outside L (the X touching Z(K) are taken) and, for the fours, pairs
// outside L (taken unless they touch Z(K)). Each number and each pair keeps
// the K it was gathered for as bits, so that it is counted once per K.

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/parallel_chunks.h"
#include "tamber/coverage/methods.h"

namespace tamber::coverage {

namespace {

// The positions 0..5 of L as bits. The choices of K as bits of a 32-bit
// set: bits 0..14 the fours, bits 16..21 the fives without position r at
// bit 16 + r, bit 24 L itself.
constexpr int kFive = 16;
constexpr std::uint32_t kSix = 1u << 24;
constexpr std::uint32_t kFours = 0x7FFFu;

struct Tables {
  std::array<std::uint8_t, 15> pair{};      // the pairs of positions p < q, in the order of the index
  std::array<std::uint32_t, 64> whole{};    // by the positions where L' meets L: the K near every X (c >= 4)
  std::array<std::uint32_t, 64> numbers{};  // the K gathering the numbers of L' \ L (c = 3)
  std::array<std::uint32_t, 64> pairs{};    // the fours gathering the pairs of L' \ L (c = 2)

  Tables() {
    std::array<std::uint8_t, 15> four{};
    int f = 0;
    for (unsigned m = 0; m < 64; ++m)
      if (std::popcount(m) == 4) four[f++] = static_cast<std::uint8_t>(m);
    int t = 0;
    for (int p = 0; p < 5; ++p)
      for (int q = p + 1; q < 6; ++q) pair[t++] = static_cast<std::uint8_t>(1u << p | 1u << q);
    for (unsigned m = 0; m < 64; ++m) {
      if (std::popcount(m) >= 4) whole[m] |= kSix;
      for (int r = 0; r < 6; ++r) {
        const int c = std::popcount(m & (0x3Fu & ~(1u << r)));
        if (c >= 4) whole[m] |= 1u << (kFive + r);
        if (c == 3) numbers[m] |= 1u << (kFive + r);
      }
      for (int k = 0; k < 15; ++k) {
        const int c = std::popcount(m & four[k]);
        if (c == 4) whole[m] |= 1u << k;
        if (c == 3) numbers[m] |= 1u << k;
        if (c == 2) pairs[m] |= 1u << k;
      }
    }
  }
};

const Tables& tables() {
  static const Tables t;
  return t;
}

constexpr int kNumberBits = 15;  // numbers up to 32767
constexpr std::uint32_t kNumberMask = (1u << kNumberBits) - 1;

std::uint32_t pair_code(int x, int y) {
  return static_cast<std::uint32_t>(x) << kNumberBits | static_cast<std::uint32_t>(y);
}

class LineCounter {
 public:
  LineCounter(int game_size, std::span<const Combination> lines)
      : n_(game_size), near_one_line_(draws_near_one_line(game_size)), lines_(lines) {
    for (const Combination& l : lines) top_ = std::max<int>(top_, l[5]);
  }

  // The largest number in a line: the size of the tables by number.
  int top() const { return top_; }

  // The index: every pair of every line as (pair, 15 line + which pair),
  // sorted, so that the earlier lines holding a pair of line i lie just
  // before i's own entry; and the chunks. Asks keep_going() every few
  // milliseconds; false when it said stop.
  bool build(const std::function<bool()>& keep_going) {
    constexpr std::size_t kStep = 1 << 13;  // entries between two questions
    const std::size_t entries = lines_.size() * 15;
    // Entries by their first number, counted then placed...
    std::vector<std::size_t> first(top_ + 2, 0);
    for (const Combination& l : lines_)
      for (int p = 0; p < 5; ++p) first[l[p] + 1] += static_cast<std::size_t>(5 - p);
    for (int x = 1; x <= top_ + 1; ++x) first[x] += first[x - 1];
    // Left uninitialised, so that the pages are touched between questions.
    index_.reset(new std::uint64_t[entries]);
    std::vector<std::size_t> next(first.begin(), first.end() - 1);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      if (i % (kStep / 15) == 0 && !keep_going()) return false;
      const Combination& l = lines_[i];
      std::uint64_t own = 15 * i;
      for (int p = 0; p < 5; ++p)
        for (int q = p + 1; q < 6; ++q) index_[next[l[p]]++] = std::uint64_t{pair_code(l[p], l[q])} << 32 | own++;
    }
    // ...then each run of one first number sorted.
    std::size_t since = 0;
    for (int x = 1; x <= top_; ++x) {
      std::sort(index_.get() + first[x], index_.get() + first[x + 1]);
      since += first[x + 1] - first[x];
      if (since >= kStep) {
        if (!keep_going()) return false;
        since = 0;
      }
    }
    // Where each line's own entries are, and how many earlier lines each
    // line meets through its pairs, to cut the work into even chunks. A
    // line with none to meet costs about as much as twenty visits.
    where_.reset(new std::uint32_t[entries]);
    std::vector<std::uint64_t> work(lines_.size(), 20);
    std::size_t start = 0;
    for (std::size_t k = 0; k < entries; ++k) {
      if (k % kStep == 0 && !keep_going()) return false;
      if ((index_[k] >> 32) != (index_[start] >> 32)) start = k;
      const std::uint32_t own = static_cast<std::uint32_t>(index_[k]);
      where_[own] = static_cast<std::uint32_t>(k);
      work[own / 15] += k - start;
    }
    constexpr std::uint64_t kChunkWork = 10000;  // about a millisecond
    std::uint64_t sum = 0;
    chunk_starts_.push_back(0);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      sum += work[i];
      if (sum >= kChunkWork) {
        chunk_starts_.push_back(i + 1);
        sum = 0;
      }
    }
    if (chunk_starts_.back() != lines_.size()) chunk_starts_.push_back(lines_.size());
    return true;
  }

  std::size_t chunks() const { return chunk_starts_.size() - 1; }

  // Scratch space of one thread.
  struct Scratch {
    explicit Scratch(int top) : position(top + 1, 0), gathered(top + 1, 0) {}
    std::vector<std::uint8_t> position;   // 1 + position in the current line, 0 outside it
    std::vector<std::uint32_t> gathered;  // the K whose Z holds the number
    std::vector<std::int16_t> touched;    // the numbers with a K in `gathered`
    std::vector<std::uint64_t> pairs;     // pair code << 16 | the fours it was gathered for
    std::vector<std::uint64_t> table;     // the same, one entry per pair; all 0 between lines
    std::vector<std::uint32_t> used;      // the entries of `table` in use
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
    const Combination& l = lines_[i];
    for (int k = 0; k < 6; ++k) s.position[l[k]] = static_cast<std::uint8_t>(k + 1);
    s.touched.clear();
    s.pairs.clear();
    std::uint32_t whole = 0;

    for (int pi = 0; pi < 15; ++pi) {
      const std::size_t own = where_[i * 15 + pi];
      const std::uint64_t code = index_[own] >> 32;
      for (std::size_t k = own; k-- > 0 && (index_[k] >> 32) == code;) {
        const Combination& other = lines_[static_cast<std::uint32_t>(index_[k]) / 15];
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
        if (const std::uint32_t ks = t.numbers[meet]) {
          for (int x = 0; x < outside_count; ++x) {
            std::uint32_t& g = s.gathered[outside[x]];
            if (g == 0) s.touched.push_back(outside[x]);
            g |= ks;
          }
        }
        if (const std::uint32_t fours = t.pairs[meet]) {
          for (int x = 0; x + 1 < outside_count; ++x)
            for (int y = x + 1; y < outside_count; ++y)
              s.pairs.push_back(std::uint64_t{pair_code(outside[x], outside[y])} << 16 | fours);
        }
      }
    }

    // Draws near L that an earlier line is near too.
    const Count rest = static_cast<Count>(n_ - 6);
    const Count rest_pairs = rest * (rest - 1) / 2;
    Count covered = (whole & kSix) ? 1 : 0;
    std::array<std::uint64_t, 22> z{};
    for (const std::int16_t x : s.touched) {
      for (std::uint32_t g = s.gathered[x] & ~whole; g != 0; g &= g - 1) ++z[std::countr_zero(g)];
    }
    for (int r = 0; r < 6; ++r) covered += (whole >> (kFive + r)) & 1 ? rest : z[kFive + r];
    for (int k = 0; k < 15; ++k) {
      if ((whole >> k) & 1) {
        covered += rest_pairs;
      } else {
        const Count untouched = rest - z[k];
        covered += rest_pairs - untouched * (untouched - 1) / 2;
      }
    }
    // Pairs inside the earlier lines, once each (merged in a hash table),
    // for the fours that are not whole and whose Z neither number is in.
    int bits = 6;
    while ((std::size_t{1} << bits) < s.pairs.size() + s.pairs.size() / 2) ++bits;
    if (s.table.size() < (std::size_t{1} << bits)) s.table.assign(std::size_t{1} << bits, 0);
    const std::size_t slots = (std::size_t{1} << bits) - 1;
    s.used.clear();
    for (const std::uint64_t entry : s.pairs) {
      const std::uint64_t code = entry >> 16;
      auto at = static_cast<std::size_t>((code * 0x9E3779B97F4A7C15ull) >> (64 - bits));
      while (s.table[at] != 0 && (s.table[at] >> 16) != code) at = (at + 1) & slots;
      if (s.table[at] == 0) s.used.push_back(static_cast<std::uint32_t>(at));
      s.table[at] |= entry;
    }
    for (const std::uint32_t at : s.used) {
      const std::uint64_t entry = s.table[at];
      s.table[at] = 0;
      const auto x = static_cast<std::uint32_t>(entry >> (16 + kNumberBits));
      const auto y = static_cast<std::uint32_t>((entry >> 16) & kNumberMask);
      covered += bit_count(static_cast<std::uint32_t>(entry) & kFours & ~whole & ~s.gathered[x] & ~s.gathered[y]);
    }

    for (const std::int16_t x : s.touched) s.gathered[x] = 0;
    for (int k = 0; k < 6; ++k) s.position[l[k]] = 0;
    return near_one_line_ - covered;
  }

  int n_;
  Count near_one_line_;
  int top_ = 0;
  std::span<const Combination> lines_;
  std::unique_ptr<std::uint64_t[]> index_;  // pair code << 32 | 15 line + which pair
  std::unique_ptr<std::uint32_t[]> where_;  // by 15 line + which pair: its place in index_
  std::vector<std::size_t> chunk_starts_;
};

}  // namespace

double line_work(int game_size, std::size_t lines) {
  if (game_size < 6) return 0;
  // Visits of earlier lines through shared pairs, pairs spread evenly: some
  // 100 ns a visit, 50 ns an entry of the index.
  const double entries = 15.0 * static_cast<double>(lines);
  const double pairs = static_cast<double>(binomial(game_size, 2));
  const double visits = entries * entries / (2 * pairs);
  return entries * 50 + visits * 100;
}

std::optional<Count> count_by_lines(int game_size, std::span<const Combination> lines,
                                    const std::function<bool()>& keep_going, const console::Workers& workers) {
  if (game_size < 6) return Count{0};
  LineCounter counter(game_size, lines);
  if (!counter.build(keep_going)) return std::nullopt;
  const unsigned threads = std::max(1u, workers.threads);
  struct alignas(64) Sum {
    Count value = 0;
  };
  std::vector<Sum> sums(threads);
  std::vector<std::unique_ptr<LineCounter::Scratch>> scratch(threads);
  const bool done = console::run_chunks(counter.chunks(), workers, keep_going, [&](std::size_t chunk, unsigned worker) {
    if (!scratch[worker]) scratch[worker] = std::make_unique<LineCounter::Scratch>(counter.top());
    sums[worker].value += counter.count(chunk, *scratch[worker]);
  });
  if (!done) return std::nullopt;
  Count covered = 0;
  for (const Sum& sum : sums) covered += sum.value;
  return covered;
}

}  // namespace tamber::coverage
