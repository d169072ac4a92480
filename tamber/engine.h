#pragma once
// One run's generation loop without the console: candidates from the
// generator, the eliminations, the four-in-common test against the store,
// and every accepted combination handed on as its sorted print_row with its
// running number. The loop returns only when nothing can ever be printed
// again: the generator's random state repeats (see RepeatProof), or,
// in games small enough, a search of all sets of six finds none that could
// still be printed (see LineSearch). F10 leaves it through what `step`
// throws.

#include <cstdint>
#include <vector>

#include "base/hand_back_memory.h"
#include "base/random.h"
#include "drawings/drawings.h"
#include "six_number/combination.h"
#include "tamber/completeness/line_search.h"
#include "tamber/completeness/search_schedule.h"
#include "tamber/eliminations.h"
#include "tamber/generator.h"
#include "tamber/parameters.h"
#include "tamber/system_store.h"

namespace tamber {

class Engine {
 public:
  // `first_search`: the run of completed candidates without an acceptance
  // before the first search (see SearchSchedule).
  Engine(const RunParameters& parameters, const drawings::DrawingsTable& drawings, base::RandomSource& random,
         std::uint64_t first_search = SearchSchedule::usual_first)
      : generator_(random, parameters.game_size),
        eliminations_(parameters, drawings),
        store_(parameters.game_size),
        schedule_(LineSearch::searchable(parameters.game_size), first_search) {}

  // Runs until nothing more can be printed, or until `print(print_row,
  // accepted_count)` returns false; `step()` is called before every draw
  // and now and then in a search.
  template <class Print, class Step>
  void generate(Print&& print, Step&& step) {
    Combination candidate;
    while (generator_.next(candidate, step)) {
      if (schedule_.due() && nothing_left(step)) return;
      if (eliminations_.rejects_unsorted(candidate)) continue;
      const Combination print_row = six_number::print_row_of(candidate);
      if (eliminations_.rejects_sorted(print_row)) continue;
      if (store_.shares_four(print_row)) continue;
      store_.accept(candidate, print_row);
      schedule_.accepted();
      if (!print(print_row, store_.accepted_count())) return;
    }
  }

  const CandidateGenerator& generator() const { return generator_; }
  CandidateGenerator& generator() { return generator_; }
  const Eliminations& eliminations() const { return eliminations_; }
  const SystemStore& store() const { return store_; }
  // The accepted lines, taken out of the store, which is then empty.
  std::vector<Combination> take_lines() { return store_.take_lines(); }
  bool complete() const { return generator_.exhausted(); }
  // The run is complete because the search found no set left.
  bool searched_out() const { return searched_out_; }

  // For tests of what the state repeat proves: never search.
  void never_search() { schedule_.stop(); }

 private:
  template <class Step>
  bool nothing_left(Step& step) {
    if (LineSearch(generator_.game_size(), eliminations_, store_).any_passes(step)) {
      schedule_.found_a_set();
      return false;
    }
    generator_.stop();
    searched_out_ = true;
    return true;
  }

  CandidateGenerator generator_;
  Eliminations eliminations_;
  SystemStore store_;
  SearchSchedule schedule_;
  bool searched_out_ = false;
};

// A run's lines as the program keeps them once its generation is over:
// `run(engine)` makes an Engine built for the run generate; the engine is
// then released with all that the generation alone needed (the states
// seen, the index of groups of four, the eliminations), the lines are kept
// without spare room, and the memory freed is given back to the system.
template <class Run>
std::vector<Combination> lines_of_run(const RunParameters& parameters, const drawings::DrawingsTable& drawings,
                                      base::RandomSource& random, Run&& run) {
  std::vector<Combination> lines;
  {
    Engine engine(parameters, drawings, random);
    run(engine);
    lines = engine.take_lines();
  }
  lines.shrink_to_fit();
  base::hand_back_freed_memory();
  return lines;
}

}  // namespace tamber
