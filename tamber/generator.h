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
// all 2^24 states.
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

// `Random` gives next() in [0, 1) and state(), its whole state; the
// program's is console::RandomSource.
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
  bool next(Candidate& candidate, Poll&& poll) {
    if (exhausted_) return false;
    int step = 0;  // the index of the number drawn next: D1 is 0, D6 is 5
    for (;;) {
      poll();
      if (step == 0) {
        if (!enter_d1()) return finish();
      } else if (++draws_since_d1_ > cycle_search_after) [[unlikely]] {
        if (cycle_found(step, candidate)) return finish();
      }
      const auto number = static_cast<std::int16_t>(draw_number(random_.next(), game_size_));
      ++draws_;
      bool repeated = false;
      for (int i = 0; i < step; ++i) repeated |= candidate[static_cast<std::size_t>(i)] == number;
      if (repeated) continue;  // the same step again
      if (step > 0) {
        const int before = candidate[static_cast<std::size_t>(step - 1)];
        if (number == before + 1 || number + 1 == before) {
          --step;  // the step before is drawn again
          continue;
        }
      }
      candidate[static_cast<std::size_t>(step)] = number;
      if (++step < 6) continue;
      long sum = 0;
      for (const std::int16_t n : candidate) sum += n;
      if (window_.contains(sum)) return true;
      step = 0;
    }
  }

  // Draws taken from the random source so far, and entries into D1.
  std::uint64_t draws() const { return draws_; }
  std::uint64_t d1_entries() const { return d1_entries_; }
  bool exhausted() const { return exhausted_; }

  // For tests of what the detection proves: go on drawing past the point
  // where the generator would stop.
  void ignore_repeats() { ignore_repeats_ = true; }

  static constexpr std::uint64_t cycle_search_after = std::uint64_t{1} << 24;

 private:
  bool enter_d1() {
    ++d1_entries_;
    draws_since_d1_ = 0;
    brent_power_ = 0;
    if (ignore_repeats_) return true;
    const std::uint32_t state = random_.state();
    std::uint64_t& word = seen_[state >> 6];
    const std::uint64_t bit = std::uint64_t{1} << (state & 63);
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
