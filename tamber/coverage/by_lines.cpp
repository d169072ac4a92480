// The covered draws counted line by line: the draws S near a line L (four
// or more numbers in common) number C(6,4) C(n-6,2) + 6 (n-6) + 1, and the
// covered draws are the sum over the lines of those near L that no earlier
// line L' is near (the lines taken in increasing order, each once). Such
// an S splits into K = S ∩ L, of four, five or six numbers, and the rest X
// outside L. An earlier L' is near S exactly when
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
//
// Most earlier lines meet L in one pair P alone (in a system no two lines
// share four numbers, and few share three): their four other numbers give
// six pairs X for the six fours K that hold P. The index therefore keeps,
// for each pair, the other four numbers of every line holding it, the
// lines in increasing order, so that the earlier lines of a pair are read
// in one sweep without looking up the lines themselves; and the pairs X
// gathered for a line are marked in a table by pair, not hashed.

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <numeric>
#include <vector>

#include "base/bit_count.h"
#include "base/parallel_chunks.h"
#include "tamber/coverage/methods.h"
#include "tamber/coverage/page_allocator.h"

namespace tamber::coverage {

namespace {

// The positions 0..5 of L as bits. The choices of K as bits of a 32-bit
// set: bits 0..14 the fours, bits 16..21 the fives without position r at
// bit 16 + r, bit 24 L itself.
constexpr int first_five_bit = 16;
constexpr std::uint32_t six_bit = 1u << 24;
constexpr std::uint32_t four_bits = 0x7FFFu;

struct Tables {
  std::array<std::array<int, 2>, 15> pair{};  // the pairs of positions p < q, in the order of the index
  std::array<std::uint8_t, 15> pair_bits{};   // the same as bits
  std::array<std::array<int, 4>, 15> rest{};  // the four positions each pair leaves
  std::array<std::uint32_t, 64> whole{};      // by the positions where L' meets L: the K near every X (c >= 4)
  std::array<std::uint32_t, 64> numbers{};    // the K gathering the numbers of L' \ L (c = 3)
  std::array<std::uint32_t, 64> pairs{};      // the fours gathering the pairs of L' \ L (c = 2)
  // The bits set in a byte, for the fours left to a pair of an earlier
  // line (15 bits) in the count's innermost loop: two look-ups there are
  // faster than base::bit_count (the count of a 300-number system of
  // 200,000 lines by lines on one thread took 15 to 18% longer with it).
  std::array<std::uint8_t, 256> bits_of_byte{};

  Tables() {
    for (unsigned b = 0; b < 256; ++b) bits_of_byte[b] = static_cast<std::uint8_t>(base::bit_count(b));
    std::array<std::uint8_t, 15> four{};
    int f = 0;
    for (unsigned m = 0; m < 64; ++m)
      if (base::bit_count(m) == 4) four[f++] = static_cast<std::uint8_t>(m);
    int t = 0;
    for (int p = 0; p < 5; ++p)
      for (int q = p + 1; q < 6; ++q) {
        pair[t] = {p, q};
        pair_bits[t] = static_cast<std::uint8_t>(1u << p | 1u << q);
        int r = 0;
        for (int k = 0; k < 6; ++k)
          if (k != p && k != q) rest[t][r++] = k;
        ++t;
      }
    for (unsigned m = 0; m < 64; ++m) {
      if (base::bit_count(m) >= 4) whole[m] |= six_bit;
      for (int r = 0; r < 6; ++r) {
        const unsigned c = base::bit_count(m & (0x3Fu & ~(1u << r)));
        if (c >= 4) whole[m] |= 1u << (first_five_bit + r);
        if (c == 3) numbers[m] |= 1u << (first_five_bit + r);
      }
      for (int k = 0; k < 15; ++k) {
        const unsigned c = base::bit_count(m & four[k]);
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

bool lex_less(const Combination& a, const Combination& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end());
}

// Every pair x < y of the numbers 1..top at an index of its own, from 0 to
// C(top, 2) - 1.
class PairIndex {
 public:
  explicit PairIndex(int top) : row_(static_cast<std::size_t>(top) + 1, 0) {
    std::int64_t at = 0;
    for (int x = 1; x <= top; ++x) {
      row_[static_cast<std::size_t>(x)] = at - (x + 1);
      at += top - x;
    }
    size_ = static_cast<std::size_t>(at);
  }
  std::size_t operator()(int x, int y) const { return static_cast<std::size_t>(row_[static_cast<std::size_t>(x)] + y); }
  std::size_t size() const { return size_; }

 private:
  std::vector<std::int64_t> row_;
  std::size_t size_ = 0;
};

// The numbers the lines hold, renumbered 1..count() in their order, so that
// the tables by number and by pair are as large as the numbers in use, not
// as the game.
class Numbers {
 public:
  // Asks keep_going() between blocks of lines; false when it said stop.
  bool take(std::span<const Combination> lines, const std::function<bool()>& keep_going) {
    int top = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (i % lines_per_question == 0 && !keep_going()) return false;
      top = std::max<int>(top, lines[i][5]);
    }
    compact_.assign(static_cast<std::size_t>(top) + 1, 0);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (i % lines_per_question == 0 && !keep_going()) return false;
      for (const std::int16_t x : lines[i]) compact_[static_cast<std::size_t>(x)] = 1;
    }
    for (std::int16_t& c : compact_)
      if (c != 0) c = static_cast<std::int16_t>(++count_);
    return true;
  }
  int count() const { return count_; }
  Combination of(const Combination& line) const {
    Combination c;
    for (std::size_t k = 0; k < 6; ++k) c[k] = compact_[static_cast<std::size_t>(line[k])];
    return c;
  }

 private:
  std::vector<std::int16_t> compact_;
  int count_ = 0;
};

// `Rest`: the four other numbers of a line in one word, 8 bits each
// (std::uint32_t, numbers up to 255) or 16 bits each (std::uint64_t).
template <class Rest>
class LineCounter {
 public:
  static constexpr int bits = static_cast<int>(sizeof(Rest) * 2);

  // `numbers`: the numbers the lines hold, see Numbers.
  LineCounter(int game_size, std::span<const Combination> lines, const Numbers& numbers)
      : n_(game_size),
        near_one_line_(draws_near_one_line(game_size)),
        lines_(lines),
        numbers_(numbers),
        pairs_(numbers.count()) {}

  // The room the marks of one thread take.
  static std::size_t scratch_bytes(const Numbers& numbers) {
    return PairIndex(numbers.count()).size() * sizeof(std::uint16_t);
  }

  // The lines in increasing order, each once; the index; and the chunks.
  // Asks keep_going() every few milliseconds; false when it said stop.
  bool build(const std::function<bool()>& keep_going) {
    // Lines between two questions: each touches 15 entries far apart, the
    // first touch of a page of them costing a fault.
    constexpr std::size_t step = 1 << 10;
    if (!sort_lines(keep_going)) return false;

    // Entries by pair, counted then placed in the order of the lines.
    start_.assign(pairs_.size() + 1, 0);
    for (std::size_t k = 0; k < order_.size(); ++k) {
      if (k % step == 0 && !keep_going()) return false;
      const Combination l = numbers_.of(lines_[order_[k]]);
      for (int p = 0; p < 5; ++p)
        for (int q = p + 1; q < 6; ++q) ++start_[pairs_(l[p], l[q]) + 1];
    }
    std::partial_sum(start_.begin(), start_.end(), start_.begin());
    // Written, and so touched, between questions.
    entries_.resize(start_.back());
    PageVector<std::uint32_t> next(start_.begin(), start_.end() - 1);
    // Chunks of about a millisecond: a line costs the earlier entries of
    // its pairs, and some twenty of them more.
    constexpr std::uint64_t chunk_work = 50000;
    std::uint64_t work = 0;
    chunk_starts_.assign(1, 0);
    const Tables& t = tables();
    for (std::size_t k = 0; k < order_.size(); ++k) {
      if (k % step == 0 && !keep_going()) return false;
      const Combination l = numbers_.of(lines_[order_[k]]);
      work += 20;
      for (int pi = 0; pi < 15; ++pi) {
        const auto [p, q] = t.pair[pi];
        const std::size_t at = pairs_(l[p], l[q]);
        work += next[at] - start_[at];
        Rest rest = 0;
        for (const int r : t.rest[pi]) rest = static_cast<Rest>(rest << bits | static_cast<Rest>(l[r]));
        entries_[next[at]++] = rest;
      }
      if (work >= chunk_work) {
        chunk_starts_.push_back(k + 1);
        work = 0;
      }
    }
    if (chunk_starts_.back() != order_.size()) chunk_starts_.push_back(order_.size());
    return true;
  }

  std::size_t chunks() const { return chunk_starts_.size() - 1; }

 private:
  // order_: the lines in increasing order, each once; by their first number
  // first, then each run of one first number sorted, asking between runs.
  bool sort_lines(const std::function<bool()>& keep_going) {
    constexpr std::size_t step = 1 << 14;  // lines sorted between two questions
    std::vector<std::size_t> first(static_cast<std::size_t>(numbers_.count()) + 2, 0);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      if (i % lines_per_question == 0 && !keep_going()) return false;
      ++first[static_cast<std::size_t>(numbers_.of(lines_[i])[0]) + 1];
    }
    std::partial_sum(first.begin(), first.end(), first.begin());
    order_.resize(lines_.size());
    std::vector<std::size_t> next(first.begin(), first.end() - 1);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      if (i % lines_per_question == 0 && !keep_going()) return false;
      order_[next[static_cast<std::size_t>(numbers_.of(lines_[i])[0])]++] = static_cast<std::uint32_t>(i);
    }
    if (!keep_going()) return false;
    const auto less = [this](std::uint32_t a, std::uint32_t b) { return lex_less(lines_[a], lines_[b]); };
    std::size_t since = 0;
    for (std::size_t x = 1; x + 1 < first.size(); ++x) {
      std::sort(order_.begin() + static_cast<std::ptrdiff_t>(first[x]),
                order_.begin() + static_cast<std::ptrdiff_t>(first[x + 1]), less);
      since += first[x + 1] - first[x];
      if (since >= step) {
        if (!keep_going()) return false;
        since = 0;
      }
    }
    // Each line once: the same line twice stands side by side now.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < order_.size(); ++i) {
      if (i % lines_per_question == 0 && !keep_going()) return false;
      if (kept == 0 || lines_[order_[i]] != lines_[order_[kept - 1]]) order_[kept++] = order_[i];
    }
    order_.resize(kept);
    return keep_going();
  }

 public:
  // Scratch space of one thread.
  struct Scratch {
    Scratch(int top, std::size_t pairs)
        : position(top + 1, 0), gathered(top + 1, 0), marks(pairs, 0), marked(pairs + 1, 0) {}
    std::vector<std::uint8_t> position;   // 1 + position in the current line, 0 outside it
    std::vector<std::uint32_t> gathered;  // the K whose Z holds the number
    std::vector<std::int16_t> touched;    // the numbers with a K in `gathered`
    PageVector<std::uint16_t> marks;      // by pair: the fours it was gathered for; all 0 between lines
    PageVector<std::uint32_t> marked;     // the pairs with a mark, x << 16 | y, and room for one more
    std::size_t marked_count = 0;
  };
  std::unique_ptr<Scratch> scratch() const { return std::make_unique<Scratch>(numbers_.count(), pairs_.size()); }

  // The draws first covered by the lines of the chunk.
  Count count(std::size_t chunk, Scratch& s) const {
    Count sum = 0;
    for (std::size_t k = chunk_starts_[chunk]; k < chunk_starts_[chunk + 1]; ++k)
      sum += new_draws(numbers_.of(lines_[order_[k]]), s);
    return sum;
  }

 private:
  static std::array<int, 4> unpacked(Rest rest) {
    constexpr Rest mask = static_cast<Rest>((Rest{1} << bits) - 1);
    return {static_cast<int>(rest >> (3 * bits)), static_cast<int>((rest >> (2 * bits)) & mask),
            static_cast<int>((rest >> bits) & mask), static_cast<int>(rest & mask)};
  }

  // The line of an entry of pair x < y.
  static Combination line_of(int x, int y, Rest rest) {
    const std::array<int, 4> r = unpacked(rest);
    Combination line;
    std::size_t i = 0, j = 0;
    for (std::size_t k = 0; k < 6; ++k) {
      int next;
      if (j < 4 && (i == 2 || r[j] < (i == 0 ? x : y))) {
        next = r[j++];
      } else {
        next = i++ == 0 ? x : y;
      }
      line[k] = static_cast<std::int16_t>(next);
    }
    return line;
  }

  // Without a branch, which would go either way about as often: the pair
  // is written past the end of the list of marked pairs every time, and
  // the list grows over it when the pair had no mark yet.
  static void mark(Scratch& s, std::size_t at, int x, int y, std::uint16_t fours) {
    std::uint16_t& m = s.marks[at];
    s.marked[s.marked_count] = static_cast<std::uint32_t>(x) << 16 | static_cast<std::uint32_t>(y);
    s.marked_count += m == 0;
    m |= fours;
  }
  void mark(Scratch& s, int x, int y, std::uint16_t fours) const { mark(s, pairs_(x, y), x, y, fours); }

  Count new_draws(const Combination& l, Scratch& s) const {
    const Tables& t = tables();
    for (int k = 0; k < 6; ++k) s.position[l[k]] = static_cast<std::uint8_t>(k + 1);
    s.touched.clear();
    s.marked_count = 0;
    std::uint32_t whole = 0;

    for (int pi = 0; pi < 15; ++pi) {
      const auto [p, q] = t.pair[pi];
      const int x = l[p], y = l[q];
      const std::size_t at = pairs_(x, y);
      const Rest* begin = entries_.data() + start_[at];
      const Rest* last = entries_.data() + start_[at + 1];
      // The earlier lines of the pair: those before this line's own entry.
      const Rest* end = std::lower_bound(
          begin, last, l, [&](Rest rest, const Combination& line) { return lex_less(line_of(x, y, rest), line); });
      const auto fours = static_cast<std::uint16_t>(t.pairs[t.pair_bits[pi]]);
      for (const Rest* e = begin; e != end; ++e) {
        const std::array<int, 4> r = unpacked(*e);
        unsigned meet = 0;
        for (int k = 0; k < 4; ++k)
          if (const unsigned a = s.position[r[k]]) meet |= 1u << (a - 1);
        if (meet == 0) {
          // Meets L in this pair alone: the six pairs of its other four.
          mark(s, r[0], r[1], fours), mark(s, r[0], r[2], fours), mark(s, r[0], r[3], fours);
          mark(s, r[1], r[2], fours), mark(s, r[1], r[3], fours), mark(s, r[2], r[3], fours);
          continue;
        }
        meet |= t.pair_bits[pi];
        // Each earlier line once: through the first pair of positions it meets.
        const unsigned first = meet & (0u - meet);
        const unsigned rest = meet ^ first;
        if ((first | (rest & (0u - rest))) != t.pair_bits[pi]) continue;

        int outside[4];
        int outside_count = 0;
        for (int k = 0; k < 4; ++k)
          if (s.position[r[k]] == 0) outside[outside_count++] = r[k];
        whole |= t.whole[meet];
        if (const std::uint32_t ks = t.numbers[meet]) {
          for (int k = 0; k < outside_count; ++k) {
            std::uint32_t& g = s.gathered[outside[k]];
            if (g == 0) s.touched.push_back(static_cast<std::int16_t>(outside[k]));
            g |= ks;
          }
        }
        if (const auto pair_fours = static_cast<std::uint16_t>(t.pairs[meet])) {
          for (int a = 0; a + 1 < outside_count; ++a)
            for (int b = a + 1; b < outside_count; ++b) mark(s, outside[a], outside[b], pair_fours);
        }
      }
    }

    // Draws near L that an earlier line is near too.
    const Count rest = static_cast<Count>(n_ - 6);
    const Count rest_pairs = rest * (rest - 1) / 2;
    Count covered = (whole & six_bit) ? 1 : 0;
    std::array<std::uint64_t, 22> z{};
    for (const std::int16_t x : s.touched) {
      for (std::uint32_t g = s.gathered[x] & ~whole; g != 0; g &= g - 1) ++z[std::countr_zero(g)];
    }
    for (int r = 0; r < 6; ++r) covered += (whole >> (first_five_bit + r)) & 1 ? rest : z[first_five_bit + r];
    for (int k = 0; k < 15; ++k) {
      if ((whole >> k) & 1) {
        covered += rest_pairs;
      } else {
        const Count untouched = rest - z[k];
        covered += rest_pairs - untouched * (untouched - 1) / 2;
      }
    }
    // The pairs inside earlier lines, once each, for the fours that are
    // not whole and whose Z neither number is in.
    for (std::size_t k = 0; k < s.marked_count; ++k) {
      const std::uint32_t xy = s.marked[k];
      const int x = static_cast<int>(xy >> 16), y = static_cast<int>(xy & 0xFFFF);
      std::uint16_t& m = s.marks[pairs_(x, y)];
      const unsigned left = m & four_bits & ~whole & ~s.gathered[x] & ~s.gathered[y];
      covered += t.bits_of_byte[left & 0xFF] + t.bits_of_byte[left >> 8];
      m = 0;
    }

    for (const std::int16_t x : s.touched) s.gathered[x] = 0;
    for (int k = 0; k < 6; ++k) s.position[l[k]] = 0;
    return near_one_line_ - covered;
  }

  int n_;
  Count near_one_line_;
  std::span<const Combination> lines_;
  const Numbers& numbers_;
  PairIndex pairs_;
  PageVector<std::uint32_t> order_;        // the lines in increasing order, each once
  PageVector<std::uint32_t> start_;        // by pair: where its entries begin
  PageVector<Rest> entries_;               // by pair, the lines in order: the four other numbers
  std::vector<std::size_t> chunk_starts_;  // places in order_
};

template <class Rest>
std::optional<Count> count_with(int game_size, std::span<const Combination> lines, const Numbers& numbers,
                                const std::function<bool()>& keep_going, const base::Workers& workers) {
  LineCounter<Rest> counter(game_size, lines, numbers);
  if (!counter.build(keep_going)) return std::nullopt;
  // The marks of all threads together in some 64 MiB at most.
  constexpr std::size_t marks_bytes = std::size_t{64} << 20;
  const auto affordable = static_cast<unsigned>(std::clamp<std::size_t>(
      marks_bytes / std::max<std::size_t>(1, LineCounter<Rest>::scratch_bytes(numbers)), 1, 64));
  const base::Workers used(std::min(std::max(1u, workers.threads), affordable), workers.start);
  const unsigned threads = used.threads;
  struct alignas(64) Sum {
    Count value = 0;
  };
  std::vector<Sum> sums(threads);
  std::vector<std::unique_ptr<typename LineCounter<Rest>::Scratch>> scratch(threads);
  const bool done = base::run_chunks(counter.chunks(), used, keep_going, [&](std::size_t chunk, unsigned worker) {
    if (!scratch[worker]) scratch[worker] = counter.scratch();
    sums[worker].value += counter.count(chunk, *scratch[worker]);
  });
  if (!done) return std::nullopt;
  Count covered = 0;
  for (const Sum& sum : sums) covered += sum.value;
  return covered;
}

}  // namespace

double line_work(int game_size, std::size_t lines) {
  if (game_size < 6) return 0;
  // Visits of earlier lines through shared pairs, pairs spread evenly: some
  // 15 ns a visit, 100 ns an entry of the index.
  const double entries = 15.0 * static_cast<double>(lines);
  const double pairs = static_cast<double>(six_number::binomial(game_size, 2));
  const double visits = entries * entries / (2 * pairs);
  return entries * 100 + visits * 15;
}

std::optional<Count> count_by_lines(int game_size, std::span<const Combination> lines,
                                    const std::function<bool()>& keep_going, const base::Workers& workers) {
  if (game_size < 6) return Count{0};
  Numbers numbers;
  if (!numbers.take(lines, keep_going)) return std::nullopt;
  if (numbers.count() <= 255) return count_with<std::uint32_t>(game_size, lines, numbers, keep_going, workers);
  return count_with<std::uint64_t>(game_size, lines, numbers, keep_going, workers);
}

}  // namespace tamber::coverage
