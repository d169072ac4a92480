#pragma once
// The candidate generator: six different numbers drawn one after another,
// no two consecutive draws differing by 1, the sum inside the window. Steps
// D1 to D7; a failed difference test goes back one step, a failed sum back
// to D1, an equal number is drawn again on the spot.
//
// It also knows when nothing new can ever come out of the run. A candidate
// depends only on the random state at its D1: from there on, every draw,
// every redraw and back-step follows from that state alone. So does the
// state at the next entry into D1, because accepting or rejecting a
// completed candidate draws nothing. The states at successive D1 entries
// are therefore a fixed sequence in which each one decides the next. When a
// D1 entry meets a state that an earlier D1 entry had, the sequence repeats
// from there for ever, and with it every candidate completed since that
// earlier visit. Each of them was either rejected then, and is rejected
// again (the eliminations do not change and the store has only grown), or
// accepted then, and now meets itself in the store (six in common). Nothing
// can be printed any more. The states seen at D1 are kept in a bit set over
// all 2^24 states (2 MiB per run).
//
// A loop that never comes back to D1 (back-steps among later steps, or an
// equality redraw) would never complete a candidate either. The source has
// a single cycle of 2^24 states, so such a loop is practically impossible
// for game sizes of 6 and more; to be exact anyway, after 2^24 draws without
// a D1 entry the generator looks for a cycle of its whole state (step,
// numbers drawn so far, random state) with Brent's method.

#include <cstdint>
#include <vector>

#include "console/random.h"
#include "tamber/draw.h"

namespace tamber {

// `Random` gives next_number(game_size), one draw of a number, and
// state(), its whole state; the program's is console::RandomSource.
template <class Random>
class BasicCandidateGenerator {
 public:
  BasicCandidateGenerator(Random& random, int game_size)
      : random_(random), game_size_(game_size), window_(SumWindow::for_game(game_size)),
        seen_(game_size >= 6 ? (std::size_t{1} << 24) / 64 : 0), exhausted_(game_size < 6) {}

  // Draws the next complete candidate into `candidate` (draw order) and
  // returns true; returns false once no candidate that could be printed can
  // come any more (at once for a game of fewer than six numbers). `poll()`
  // is called before every draw.
  template <class Poll>
  bool next(Candidate& c, Poll&& poll) {
    if (exhausted_) return false;
    return game_size_ <= 63 ? steps<true>(c, poll) : steps<false>(c, poll);
  }

  // Draws taken from the random source so far, and entries into D1.
  std::uint64_t draws() const { return draws_; }
  std::uint64_t d1_entries() const { return d1_entries_; }
  bool exhausted() const { return exhausted_; }
  int game_size() const { return game_size_; }
  // The run's owner has proved by other means that nothing more can be
  // printed: next() returns false from now on.
  void stop() { exhausted_ = true; }

  // For tests of what the detection proves: go on drawing past the point
  // where the generator would stop.
  void ignore_repeats() { ignore_repeats_ = true; }

  static constexpr std::uint64_t cycle_search_after = std::uint64_t{1} << 24;

 private:
  // D1 to D7. Games of up to 63 numbers test equality with one word of the
  // numbers drawn before (`held_k` holds the first k); larger ones compare.
  template <bool small, class Poll>
  bool steps(Candidate& c, Poll& poll) {
    // One draw of step `step` (0 is D1), after the poll and, past D1, the
    // look for a loop that never returns to D1.
    const auto draw = [&](int step) -> int {
      poll();
      if (step > 0 && ++draws_since_d1_ > cycle_search_after) [[unlikely]] {
        if (cycle_found(step, c)) return 0;
      }
      ++draws_;
      return random_.next_number(game_size_);
    };
    // x differs from the number before by exactly 1 (it is never equal).
    const auto next_to = [](int x, int before) { return static_cast<unsigned>(x - before + 1) <= 2u; };
    const auto bit = [](int x) { return std::uint64_t{1} << (x & 63); };
    const auto in = [&](std::uint64_t held, int x, int k) {
      if constexpr (small) {
        return ((held >> x) & 1) != 0;
      } else {
        for (int i = 0; i < k; ++i)
          if (c[static_cast<std::size_t>(i)] == x) return true;
        return false;
      }
    };
    std::uint64_t held1 = 0, held2 = 0, held3 = 0, held4 = 0, held5 = 0;
    int x;
  d1:
    if (!enter_d1()) return finish();
    x = draw(0);
    c[0] = static_cast<std::int16_t>(x);
    held1 = bit(x);
  d2:
    if ((x = draw(1)) == 0) return finish();
    if (in(held1, x, 1)) goto d2;
    if (next_to(x, c[0])) goto d1;
    c[1] = static_cast<std::int16_t>(x);
    held2 = held1 | bit(x);
  d3:
    if ((x = draw(2)) == 0) return finish();
    if (in(held2, x, 2)) goto d3;
    if (next_to(x, c[1])) goto d2;
    c[2] = static_cast<std::int16_t>(x);
    held3 = held2 | bit(x);
  d4:
    if ((x = draw(3)) == 0) return finish();
    if (in(held3, x, 3)) goto d4;
    if (next_to(x, c[2])) goto d3;
    c[3] = static_cast<std::int16_t>(x);
    held4 = held3 | bit(x);
  d5:
    if ((x = draw(4)) == 0) return finish();
    if (in(held4, x, 4)) goto d5;
    if (next_to(x, c[3])) goto d4;
    c[4] = static_cast<std::int16_t>(x);
    held5 = held4 | bit(x);
  d6:
    if ((x = draw(5)) == 0) return finish();
    if (in(held5, x, 5)) goto d6;
    if (next_to(x, c[4])) goto d5;
    c[5] = static_cast<std::int16_t>(x);
    // D7
    const long sum = static_cast<long>(c[0]) + c[1] + c[2] + c[3] + c[4] + c[5];
    if (!window_.contains(sum)) goto d1;
    return true;
  }

  // The state at this D1 entry is marked in the bit set at the next entry,
  // so that the memory access of the set (2 MiB, mostly outside the
  // caches) overlaps the work of a candidate. A repeat is then found one
  // entry late, which changes nothing: after a repeat no line can be
  // printed, so the candidate drawn in between prints nothing either.
  bool enter_d1() {
    ++d1_entries_;
    draws_since_d1_ = 0;
    brent_power_ = 0;
    if (ignore_repeats_) return true;
    const std::uint32_t state = random_.state();
    __builtin_prefetch(&seen_[state >> 6], 1);
    const std::uint32_t earlier = pending_state_;
    pending_state_ = state;
    if (earlier == no_state) return true;
    std::uint64_t& word = seen_[earlier >> 6];
    const std::uint64_t bit = std::uint64_t{1} << (earlier & 63);
    if (word & bit) return false;
    word |= bit;
    return true;
  }

  bool finish() {
    exhausted_ = true;
    return false;
  }

  struct FullState {
    std::uint32_t random = 0;
    int step = 0;
    Candidate numbers{};
    bool operator==(const FullState&) const = default;
  };

  // Brent's cycle search over the whole state, one call per draw.
  [[gnu::cold, gnu::noinline]] bool cycle_found(int step, const Candidate& candidate) {
    if (ignore_repeats_) return false;
    FullState now{random_.state(), step, {}};
    for (int i = 0; i < step; ++i) now.numbers[static_cast<std::size_t>(i)] = candidate[static_cast<std::size_t>(i)];
    if (brent_power_ == 0) {
      brent_power_ = 1;
      brent_length_ = 0;
      tortoise_ = now;
      return false;
    }
    if (now == tortoise_) return true;
    if (++brent_length_ == brent_power_) {
      tortoise_ = now;
      brent_power_ *= 2;
      brent_length_ = 0;
    }
    return false;
  }

  Random& random_;
  int game_size_;
  SumWindow window_;
  std::vector<std::uint64_t> seen_;
  static constexpr std::uint32_t no_state = ~std::uint32_t{0};
  std::uint32_t pending_state_ = no_state;
  bool exhausted_ = false;
  bool ignore_repeats_ = false;
  std::uint64_t draws_ = 0;
  std::uint64_t d1_entries_ = 0;
  std::uint64_t draws_since_d1_ = 0;
  std::uint64_t brent_power_ = 0;
  std::uint64_t brent_length_ = 0;
  FullState tortoise_;
};

using CandidateGenerator = BasicCandidateGenerator<console::RandomSource>;

}  // namespace tamber
