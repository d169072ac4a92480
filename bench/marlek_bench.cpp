// MARLEK's eliminations and its whole generation. First the candidates per
// second through the eliminations over 500 drawings with the blocks 2, 10,
// 40 and 100: the groups looked up in sets beside the literal scans of the
// rows. Then the lines per second of a run with every block 0 (so that the
// five-number block covers all 500 rows): the program's engine beside the
// plain version written from the rules, and the engine printing through
// the console into the screen model. The ratios are printed after the table.

#include <benchmark/benchmark.h>

#include <chrono>
#include <climits>
#include <random>
#include <vector>

#include "bench/ordinary_eliminations.h"
#include "bench/ratio_reporter.h"
#include "console/console.h"
#include "console/layout.h"
#include "marlek/eliminations.h"
#include "marlek/engine.h"
#include "marlek/generator.h"
#include "reference/marlek.h"
#include "testkit/marlek_drawings.h"
#include "testkit/test_platform.h"

namespace {

using marlek::Parameters;
using six_number::Combination;

struct Setup {
  explicit Setup(int number_block, int pair_block, int triple_block, int quad_block) {
    std::mt19937 rng(500);
    table = testkit::drawings_table(testkit::random_rows(rng, 500, 49));
    p.game_size = 49;
    p.drawings_used = 500;
    p.number_block = static_cast<std::int16_t>(number_block);
    p.pair_block = static_cast<std::int16_t>(pair_block);
    p.triple_block = static_cast<std::int16_t>(triple_block);
    p.quad_block = static_cast<std::int16_t>(quad_block);
    p.mandatory_number = 7;
    p.sums = six_number::SumWindow::rounded_half_even(49);
    // Candidates as the eliminations get them: past the generator's tests.
    base::RandomSource random;
    random.reseed(45296.78);
    marlek::CandidateGenerator generator(p, random);
    while (candidates.size() < 4096) {
      Combination c{};
      if (generator.attempt(c, [] {}) == marlek::CandidateGenerator::Attempt::formed) candidates.push_back(c);
    }
  }
  drawings::DrawingsTable table;
  Parameters p;
  std::vector<Combination> candidates;
};

const Setup& blocks_setup() {
  static const Setup instance(2, 10, 40, 100);
  return instance;
}

const Setup& zero_blocks_setup() {
  static const Setup instance(0, 0, 0, 0);
  return instance;
}

// The eliminations of the candidates of a setup: 0 the blocks 2, 10, 40
// and 100, 1 every block 0. Beside the project's: the literal row scans,
// and the ordinary way (a word of each row's numbers, the popcount of its
// AND with the candidate's word).
const Setup& eliminations_setup(const benchmark::State& state) {
  return state.range(0) == 0 ? blocks_setup() : zero_blocks_setup();
}

template <class Rejects>
void eliminations_benchmark(benchmark::State& state, const Setup& s, const Rejects& rejects) {
  std::size_t i = 0;
  int rejected = 0;
  for (auto _ : state) {
    rejected += rejects(s.candidates[i]);
    i = (i + 1) & 4095;
  }
  benchmark::DoNotOptimize(rejected);
  state.SetItemsProcessed(state.iterations());
}

void BM_MarlekEliminations(benchmark::State& state) {
  const Setup& s = eliminations_setup(state);
  const marlek::Eliminations eliminations(s.p, s.table);
  eliminations_benchmark(state, s, [&](const Combination& c) { return eliminations.rejects(c); });
}
BENCHMARK(BM_MarlekEliminations)->Arg(0)->Arg(1);

void BM_MarlekLiteralScans(benchmark::State& state) {
  const Setup& s = eliminations_setup(state);
  base::RandomSource unused;
  marlek::reference::Engine plain(s.p, s.table, unused);
  eliminations_benchmark(state, s, [&](const Combination& c) { return plain.eliminated_candidate(c); });
}
BENCHMARK(BM_MarlekLiteralScans)->Arg(0)->Arg(1);

void BM_MarlekEliminationsOrdinary(benchmark::State& state) {
  const Setup& s = eliminations_setup(state);
  const bench::OrdinaryEliminations ordinary(s.table, s.p.game_size, marlek::elimination_blocks(s.p, s.table.count()));
  eliminations_benchmark(state, s, [&](const Combination& c) { return ordinary.rejects(c); });
}
BENCHMARK(BM_MarlekEliminationsOrdinary)->Arg(0)->Arg(1);

// Attempts per second out of the generator and, where formed, through the
// eliminations, as the engine makes them; BM_MarlekGenerator/49 is the
// limit.
void BM_MarlekGeneratorEliminated(benchmark::State& state) {
  const Setup& s = eliminations_setup(state);
  const marlek::Eliminations eliminations(s.p, s.table);
  base::RandomSource random;
  random.reseed(45296.78);
  marlek::CandidateGenerator generator(s.p, random);
  Combination c{};
  int passed = 0;
  for (auto _ : state)
    passed += generator.attempt(c, [] {}) == marlek::CandidateGenerator::Attempt::formed && !eliminations.rejects(c);
  benchmark::DoNotOptimize(passed);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MarlekGeneratorEliminated)->Arg(0)->Arg(1);

// Candidates per second out of the generator in games of 49 and 1,000
// numbers, the mandatory number 7: every attempt, formed or thrown away.
void BM_MarlekGenerator(benchmark::State& state) {
  Parameters p;
  p.game_size = static_cast<std::int16_t>(state.range(0));
  p.mandatory_number = 7;
  p.sums = six_number::SumWindow::rounded_half_even(p.game_size);
  base::RandomSource random;
  random.reseed(45296.78);
  marlek::CandidateGenerator generator(p, random);
  Combination c{};
  for (auto _ : state) {
    benchmark::DoNotOptimize(generator.attempt(c, [] {}));
    benchmark::DoNotOptimize(c);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MarlekGenerator)->Arg(49)->Arg(1000);

struct Enough {};
constexpr int lines_per_iteration = 1000;

void BM_MarlekLines(benchmark::State& state) {
  const Setup& s = zero_blocks_setup();
  const marlek::Eliminations eliminations(s.p, s.table);
  base::RandomSource random;
  random.reseed(45296.78);
  for (auto _ : state) {
    int lines = 0;
    try {
      marlek::generate(
          s.p, eliminations, random,
          [&](std::span<const std::int16_t> row, std::int64_t) {
            benchmark::DoNotOptimize(row.data());
            if (++lines == lines_per_iteration) throw Enough{};
          },
          [] {});
    } catch (const Enough&) {
    }
  }
  state.SetItemsProcessed(state.iterations() * lines_per_iteration);
}
BENCHMARK(BM_MarlekLines);

void BM_MarlekPlainLines(benchmark::State& state) {
  const Setup& s = zero_blocks_setup();
  base::RandomSource random;
  random.reseed(45296.78);
  marlek::reference::Engine plain(s.p, s.table, random);
  for (auto _ : state) {
    for (int i = 0; i < lines_per_iteration; ++i) {
      std::array<std::int16_t, 6> row{};
      long draws = LONG_MAX;
      plain.next_line(row, draws);
      benchmark::DoNotOptimize(row.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * lines_per_iteration);
}
BENCHMARK(BM_MarlekPlainLines);

// The program's loop as it runs: printing through the console, a step
// boundary per draw, the keyboard looked at every 5 ms and renders at most
// every 30 ms.
void BM_MarlekLinesThroughTheConsole(benchmark::State& state) {
  const Setup& s = zero_blocks_setup();
  testkit::TestPlatform test;
  test.platform().keyboard_interval = std::chrono::milliseconds(5);
  test.platform().render_interval = std::chrono::milliseconds(30);
  test.keyboard.idle_limit = LONG_MAX;
  console::Console console(test.platform(), "MARLEK");
  const marlek::Eliminations eliminations(s.p, s.table);
  console.random().reseed(45296.78);
  for (auto _ : state) {
    int lines = 0;
    try {
      marlek::generate(
          s.p, eliminations, console.random(),
          [&](std::span<const std::int16_t> row, std::int64_t number) {
            console::print_combination(console, row, number);
            if (++lines == lines_per_iteration) throw Enough{};
          },
          [&] { console.step_boundary(); });
    } catch (const Enough&) {
    }
  }
  state.SetItemsProcessed(state.iterations() * lines_per_iteration);
}
BENCHMARK(BM_MarlekLinesThroughTheConsole);

}  // namespace

int main(int argc, char** argv) {
  return bench::run_with_ratios(argc, argv,
                                {{"BM_MarlekEliminations/0", "BM_MarlekLiteralScans/0"},
                                 {"BM_MarlekEliminations/0", "BM_MarlekEliminationsOrdinary/0"},
                                 {"BM_MarlekEliminations/1", "BM_MarlekLiteralScans/1"},
                                 {"BM_MarlekEliminations/1", "BM_MarlekEliminationsOrdinary/1"},
                                 {"BM_MarlekGenerator/49", "BM_MarlekGeneratorEliminated/0"},
                                 {"BM_MarlekGenerator/49", "BM_MarlekGeneratorEliminated/1"},
                                 {"BM_MarlekLines", "BM_MarlekPlainLines"}});
}
