#pragma once
// The generation loop: candidates from the generator, the eliminations,
// and every survivor printed sorted with its running number. It returns
// only when it is proven that no further line can ever be printed with
// these answers and this table.

#include <cstdint>

#include "base/random.h"
#include "drawings/drawings.h"
#include "marlek/eliminations.h"
#include "marlek/generator.h"
#include "marlek/parameters.h"
#include "six_number/combination.h"
#include "six_number/state_repeats.h"

namespace marlek {

// Known from the answers alone: a game of 5 numbers or fewer (a position
// can never be filled, or for a negative size the sum window is empty), a
// mandatory number that can never be drawn, or one that a row of the
// single-number block bars.
bool nothing_can_be_printed(const Parameters& parameters, const Eliminations& eliminations);

// print(const Combination& print_row, std::int64_t accepted_count) for
// every line; step() after every draw.
//
// Known from the draws: a candidate, and with it the random state at the
// start of the next one, depends on the state at its start alone, so the
// start states walk a fixed path that ends in a cycle. When a start state
// comes back with no line printed since it was first seen, the same
// fruitless round follows for ever. A printed line starts the watch afresh.
template <class Print, class Step>
void generate(const Parameters& parameters, const Eliminations& eliminations, base::RandomSource& random, Print&& print,
              Step&& step) {
  if (nothing_can_be_printed(parameters, eliminations)) return;
  CandidateGenerator generator(parameters, random);
  six_number::CycleWatch<std::uint32_t> starts;
  std::int64_t accepted_count = 0;
  Combination candidate{};
  for (;;) {
    if (starts.returns(random.state())) return;
    const auto attempt = generator.attempt(candidate, step);
    if (attempt == CandidateGenerator::Attempt::never) return;
    if (attempt == CandidateGenerator::Attempt::thrown_away || eliminations.rejects_unsorted(candidate)) continue;
    const Combination print_row = six_number::print_row_of(candidate);
    if (eliminations.rejects_sorted(print_row)) continue;
    print(print_row, ++accepted_count);
    starts.restart();
  }
}

}  // namespace marlek
