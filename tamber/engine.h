#pragma once
// One run's generation loop without the console: candidates from the
// generator, the eliminations, the four-in-common test against the store,
// and every accepted combination handed on as its sorted print_row with its
// running number. The loop returns only when nothing can ever be printed
// again: the generator's random state repeats (see CandidateGenerator), or,
// in games small enough, a search of all sets of six finds none that could
// still be printed (see LineSearch). F10 leaves it through what `poll`
// throws.

#include <algorithm>
#include <cstdint>

#include "console/drawings.h"
#include "console/random.h"
#include "tamber/draw.h"
#include "tamber/eliminations.h"
#include "tamber/generator.h"
#include "tamber/line_search.h"
#include "tamber/parameters.h"
#include "tamber/system_store.h"

namespace tamber {

// The candidate sorted ascending, as it is printed: the order an exchange
// sort gives, here by a sorting network of 12 branch-free exchanges.
[[gnu::always_inline]] inline Candidate print_row_of(const Candidate& candidate) {
  Candidate row = candidate;
  // min and max by arithmetic: compilers tend to turn them into branches,
  // which mispredict half the time on random numbers.
  const auto exchange = [&row](std::size_t a, std::size_t b) {
    const int x = row[a], y = row[b];
    const int below = (y - x) & ((y - x) >> 31);  // y - x when y < x, else 0
    row[a] = static_cast<std::int16_t>(x + below);
    row[b] = static_cast<std::int16_t>(y - below);
  };
  exchange(0, 5), exchange(1, 3), exchange(2, 4);
  exchange(1, 2), exchange(3, 4);
  exchange(0, 3), exchange(2, 5);
  exchange(0, 1), exchange(2, 3), exchange(4, 5);
  exchange(1, 2), exchange(3, 4);
  return row;
}

class Engine {
 public:
  Engine(const RunParameters& parameters, const console::DrawingsTable& drawings, console::RandomSource& random)
      : generator_(random, parameters.game_size), eliminations_(parameters, drawings),
        store_(parameters.game_size),
        next_search_(LineSearch::searchable(parameters.game_size) ? first_search : never) {}

  // Runs until nothing more can be printed, or until `print(print_row,
  // accepted_count)` returns false.
  template <class Poll, class Print>
  void run(Poll&& poll, Print&& print) {
    Candidate candidate;
    while (generator_.next(candidate, poll)) {
      if (++since_acceptance_ == next_search_ && nothing_left(poll)) return;
      if (eliminations_.rejects_unsorted(candidate)) continue;
      const Candidate row = print_row_of(candidate);
      if (eliminations_.rejects_sorted(row)) continue;
      if (store_.shares_four(row)) continue;
      store_.accept(candidate, row);
      since_acceptance_ = 0;
      if (next_search_ != never) next_search_ = first_search;
      if (!print(row, store_.accepted_count())) return;
    }
  }

  const CandidateGenerator& generator() const { return generator_; }
  CandidateGenerator& generator() { return generator_; }
  const Eliminations& eliminations() const { return eliminations_; }
  const SystemStore& store() const { return store_; }
  // The accepted lines, taken out of the store, which is then empty.
  std::vector<Line> take_lines() { return store_.take_lines(); }
  bool complete() const { return generator_.exhausted(); }
  // The run is complete because the search found no set left.
  bool searched_out() const { return searched_out_; }

  // For tests of what the state repeat proves: never search.
  void never_search() { next_search_ = never; }

  // The first search comes after this many completed candidates in a row
  // without an acceptance, each further one after twice as many. A search
  // that finds a set mostly finds it among the first few it tries, and the
  // long ones come only near the end of a system: together they cost a
  // small share of the drawing.
  static constexpr std::uint64_t first_search = std::uint64_t{1} << 12;

 private:
  // After a search that found a set, the next comes after twice the run.
  template <class Poll>
  bool nothing_left(Poll& poll) {
    if (LineSearch(generator_.game_size(), eliminations_, store_).any_passes(poll)) {
      next_search_ *= 2;
      return false;
    }
    generator_.stop();
    searched_out_ = true;
    return true;
  }

  static constexpr std::uint64_t never = ~std::uint64_t{0};
  CandidateGenerator generator_;
  Eliminations eliminations_;
  SystemStore store_;
  std::uint64_t since_acceptance_ = 0;  // completed candidates since the last acceptance
  std::uint64_t next_search_;
  bool searched_out_ = false;
};

}  // namespace tamber
