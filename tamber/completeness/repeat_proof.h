#pragma once
// tamber/completeness/: the proof that a run can print no more. The repeated
// random state (this header), the search for a line left and when it runs.
//
// The proof, from the random source alone, that nothing new can ever come
// out of a run's generator.
//
// A candidate depends only on the random state at its D1: from there on,
// every draw, every redraw and back-step follows from that state alone. So
// does the state at the next entry into D1, because accepting or rejecting
// a completed candidate draws nothing. The states at successive D1 entries
// are therefore a fixed sequence in which each one decides the next. When a
// D1 entry meets a state that an earlier D1 entry had, the sequence repeats
// from there for ever, and with it every candidate completed since that
// earlier visit. Each of them was either rejected then, and is rejected
// again (the eliminations do not change and the store has only grown), or
// accepted then, and now meets itself in the store (six in common). Nothing
// can be printed any more. The states seen at D1 are kept in a
// six_number::StateSet (2 MiB per run).
//
// A loop that never comes back to D1 (back-steps among later steps, or an
// equality redraw) would never complete a candidate either. The source has
// a single cycle of 2^24 states, so such a loop is practically impossible
// for game sizes of 6 and more; to be exact anyway, after 2^24 draws without
// a D1 entry the whole state (step, numbers drawn so far, random state) is
// watched for a cycle with a six_number::CycleWatch.

#include <cstddef>
#include <cstdint>

#include "six_number/combination.h"
#include "six_number/state_repeats.h"

namespace tamber {

using six_number::Combination;

class RepeatProof {
 public:
  // A proof for a generator that draws (one that draws nothing needs no
  // room for the states).
  explicit RepeatProof(bool draws) : seen_(draws) {}

  // At every entry into D1, with the random state there: false once the
  // state is one that an earlier entry had.
  //
  // The state is put in the set at the next entry, so that the memory
  // access of the set (mostly outside the caches) overlaps the work of a
  // candidate. A repeat is then found one entry late, which changes
  // nothing: after a repeat no line can be printed, so the candidate drawn
  // in between prints nothing either.
  bool new_at_d1(std::uint32_t state) {
    draws_since_d1_ = 0;
    if (ignored_) return true;
    seen_.prefetch(state);
    const std::uint32_t earlier = pending_state_;
    pending_state_ = state;
    return earlier == no_state || seen_.insert(earlier);
  }

  // At every draw of D2 to D6 (step 1 to 5), before it is made, with the
  // random state and the numbers drawn so far: true once the generator is
  // in a loop that never returns to D1.
  template <class Random>
  [[gnu::always_inline]] bool loops(const Random& random, int step, const Combination& drawn) {
    if (++draws_since_d1_ > cycle_search_after) [[unlikely]]
      return cycle_found(random.state(), step, drawn);
    return false;
  }

  // For tests of what the proof proves: it never finds a repeat.
  void ignore() { ignored_ = true; }

  static constexpr std::uint64_t cycle_search_after = std::uint64_t{1} << 24;

 private:
  struct FullState {
    std::uint32_t random = 0;
    int step = 0;
    Combination numbers{};
    bool operator==(const FullState&) const = default;
  };

  // One call per draw past cycle_search_after since D1. The watch starts
  // afresh at the first of them and takes them from the second on, so that
  // its marks fall on the 2nd, 4th, 8th, ... (a cycle is never shorter than
  // the 2^24 states of the random source, which moves at every draw).
  [[gnu::cold, gnu::noinline]] bool cycle_found(std::uint32_t random, int step, const Combination& drawn) {
    if (ignored_) return false;
    if (draws_since_d1_ == cycle_search_after + 1) {
      loop_watch_.restart();
      return false;
    }
    FullState now{random, step, {}};
    for (int i = 0; i < step; ++i) now.numbers[static_cast<std::size_t>(i)] = drawn[static_cast<std::size_t>(i)];
    return loop_watch_.returns(now);
  }

  six_number::StateSet seen_;
  static constexpr std::uint32_t no_state = ~std::uint32_t{0};
  std::uint32_t pending_state_ = no_state;
  bool ignored_ = false;
  std::uint64_t draws_since_d1_ = 0;
  six_number::CycleWatch<FullState> loop_watch_;
};

}  // namespace tamber
