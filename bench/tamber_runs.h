#pragma once
// TAMBER's runs as the benchmarks make them, every one seeded alike.

#include <cstdint>
#include <vector>

#include "base/random.h"
#include "drawings/drawings.h"
#include "six_number/combination.h"
#include "tamber/engine.h"

namespace bench {

// The seconds of the clock at 12:34:56.78, with which the program would
// seed a run started then.
inline constexpr double clock_seconds = 45296.78;

inline base::RandomSource seeded() {
  base::RandomSource random;
  random.reseed(clock_seconds);
  return random;
}

// The lines of a run of the game with every past-drawing answer 0, up to
// its note, kept as the program keeps them.
inline std::vector<six_number::Combination> run_lines(int game_size) {
  base::RandomSource random = seeded();
  return tamber::lines_of_run({static_cast<std::int16_t>(game_size), 0, 0, 0, 0, 0}, drawings::DrawingsTable(6, 0),
                              random, [](tamber::Engine& engine) {
                                engine.generate([](const six_number::Combination&, std::int64_t) { return true; },
                                                [] {});
                              });
}

}  // namespace bench
