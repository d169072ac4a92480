#pragma once
// The candidate generator: six different numbers drawn one after another,
// no two consecutive draws differing by 1, the sum inside the window. Steps
// D1 to D7; a failed difference test goes back one step, a failed sum back
// to D1, an equal number is drawn again on the spot.
//
// It also knows when nothing new can ever come out of the run: the random
// state repeats (see RepeatProof).

#include <cstdint>
#include <optional>

#include "base/random.h"
#include "six_number/combination.h"
#include "six_number/sum_window.h"
#include "tamber/completeness/repeat_proof.h"

namespace tamber {

using six_number::Combination;

// `Random` gives next_number(game_size), one draw of a number, and
// state(), its whole state; the program's is base::RandomSource.
template <class Random>
class BasicCandidateGenerator {
 public:
  BasicCandidateGenerator(Random& random, int game_size)
      : random_(random),
        game_size_(game_size),
        window_(six_number::SumWindow::rounded_inwards(game_size)),
        proof_(game_size >= 6),
        exhausted_(game_size < 6) {}

  // Draws the next complete candidate into `candidate` (draw order) and
  // returns true; returns false once no candidate that could be printed can
  // come any more (at once for a game of fewer than six numbers). `step()`
  // is called before every draw.
  template <class Step>
  bool next(Combination& c, Step&& step) {
    if (exhausted_) return false;
    return game_size_ <= 63 ? steps<true>(c, step) : steps<false>(c, step);
  }

  // Draws taken from the random source so far, and entries into D1.
  std::uint64_t draws() const { return draws_; }
  std::uint64_t d1_entries() const { return d1_entries_; }
  bool exhausted() const { return exhausted_; }
  int game_size() const { return game_size_; }
  // The run's owner has proved by other means that nothing more can be
  // printed: next() returns false from now on.
  void stop() { exhausted_ = true; }

  // For tests of what the repeat proves: go on drawing past the point
  // where the generator would stop.
  void ignore_repeats() { proof_.ignore(); }

 private:
  // D1 to D7. Games of up to 63 numbers test equality with one word of the
  // numbers drawn before (`held_k` holds the first k); larger ones compare.
  template <bool small, class Step>
  bool steps(Combination& c, Step& step) {
    // One draw of step D1 + `at`, after the step boundary and, past D1, the
    // look for a loop that never returns to D1: no number when there is
    // one, for nothing new can come out of the run then.
    const auto draw = [&](int at) -> std::optional<int> {
      step();
      if (at > 0 && proof_.loops(random_, at, c)) return std::nullopt;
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
    std::optional<int> x;
  d1:
    if (!enter_d1()) return finish();
    x = draw(0);
    c[0] = static_cast<std::int16_t>(*x);
    held1 = bit(*x);
  d2:
    if (!(x = draw(1))) return finish();
    if (in(held1, *x, 1)) goto d2;
    if (next_to(*x, c[0])) goto d1;
    c[1] = static_cast<std::int16_t>(*x);
    held2 = held1 | bit(*x);
  d3:
    if (!(x = draw(2))) return finish();
    if (in(held2, *x, 2)) goto d3;
    if (next_to(*x, c[1])) goto d2;
    c[2] = static_cast<std::int16_t>(*x);
    held3 = held2 | bit(*x);
  d4:
    if (!(x = draw(3))) return finish();
    if (in(held3, *x, 3)) goto d4;
    if (next_to(*x, c[2])) goto d3;
    c[3] = static_cast<std::int16_t>(*x);
    held4 = held3 | bit(*x);
  d5:
    if (!(x = draw(4))) return finish();
    if (in(held4, *x, 4)) goto d5;
    if (next_to(*x, c[3])) goto d4;
    c[4] = static_cast<std::int16_t>(*x);
    held5 = held4 | bit(*x);
  d6:
    if (!(x = draw(5))) return finish();
    if (in(held5, *x, 5)) goto d6;
    if (next_to(*x, c[4])) goto d5;
    c[5] = static_cast<std::int16_t>(*x);
    // D7
    const std::int32_t sum = std::int32_t{c[0]} + c[1] + c[2] + c[3] + c[4] + c[5];
    if (!window_.contains(sum)) goto d1;
    return true;
  }

  bool enter_d1() {
    ++d1_entries_;
    return proof_.new_at_d1(random_.state());
  }

  bool finish() {
    exhausted_ = true;
    return false;
  }

  Random& random_;
  int game_size_;
  six_number::SumWindow window_;
  RepeatProof proof_;
  bool exhausted_ = false;
  std::uint64_t draws_ = 0;
  std::uint64_t d1_entries_ = 0;
};

using CandidateGenerator = BasicCandidateGenerator<base::RandomSource>;

}  // namespace tamber
