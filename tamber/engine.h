#pragma once
// One run's generation loop without the console: candidates from the
// generator, the eliminations, the four-in-common test against the store,
// and every accepted combination handed on as its sorted print_row with its
// running number. The loop returns only when nothing can ever be printed
// again (see CandidateGenerator); F10 leaves it through what `poll` throws.

#include <algorithm>
#include <cstdint>

#include "console/drawings.h"
#include "console/random.h"
#include "tamber/draw.h"
#include "tamber/eliminations.h"
#include "tamber/generator.h"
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
        store_(parameters.game_size) {}

  // Runs until nothing more can be printed, or until `print(print_row,
  // accepted_count)` returns false.
  template <class Poll, class Print>
  void run(Poll&& poll, Print&& print) {
    Candidate candidate;
    while (generator_.next(candidate, poll)) {
      if (eliminations_.rejects_unsorted(candidate)) continue;
      const Candidate row = print_row_of(candidate);
      if (eliminations_.rejects_sorted(row)) continue;
      if (store_.shares_four(row)) continue;
      store_.accept(candidate, row);
      if (!print(row, store_.accepted_count())) return;
    }
  }

  const CandidateGenerator& generator() const { return generator_; }
  CandidateGenerator& generator() { return generator_; }
  const Eliminations& eliminations() const { return eliminations_; }
  const SystemStore& store() const { return store_; }
  bool complete() const { return generator_.exhausted(); }

 private:
  CandidateGenerator generator_;
  Eliminations eliminations_;
  SystemStore store_;
};

}  // namespace tamber
