#pragma once
// The generation loop: candidates from the generator, the eliminations,
// and every survivor printed sorted with its running number. It returns
// only when it is proven that no further line can ever be printed with
// these answers and this table.

#include <cstdint>
#include <span>
#include <utility>

#include "console/drawings.h"
#include "console/random.h"
#include "marlek/eliminations.h"
#include "marlek/generator.h"
#include "marlek/parameters.h"
#include "marlek/repeat_watch.h"

namespace marlek {

// Known from the answers alone: a game of 5 numbers or fewer (a position
// can never be filled, or for a negative size the sum window is empty), a
// mandatory number that can never be drawn, or one that a row of the
// single-number block bars.
bool nothing_can_be_printed(const Parameters& parameters, const Eliminations& eliminations);

// The printed copy: the candidate sorted by exchange.
inline Candidate sorted_for_print(const Candidate& candidate) {
  Candidate row = candidate;
  for (int k = 0; k < 5; ++k)
    for (int l = k + 1; l < 6; ++l)
      if (row[k] > row[l]) std::swap(row[k], row[l]);
  return row;
}

// print(std::span<const std::int16_t> numbers, std::int64_t running_number);
// poll() is called after every draw.
template <class Print, class Poll>
void generate(const Parameters& parameters, const Eliminations& eliminations, console::RandomSource& random,
              Print&& print, Poll&& poll) {
  if (nothing_can_be_printed(parameters, eliminations)) return;
  CandidateGenerator generator(parameters, random);
  RepeatWatch watch;
  std::int64_t accepted_count = 0;
  Candidate candidate{};
  for (;;) {
    if (watch.returns(random.state())) return;
    const auto attempt = generator.attempt(candidate, poll);
    if (attempt == CandidateGenerator::Attempt::never) return;
    if (attempt == CandidateGenerator::Attempt::thrown_away || eliminations.rejects(candidate)) continue;
    const Candidate row = sorted_for_print(candidate);
    print(std::span<const std::int16_t>(row), ++accepted_count);
    watch.line_printed();
  }
}

}  // namespace marlek
