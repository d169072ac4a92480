// TAMBER's engine beside the loop written straight from the rules
// (reference/tamber.h). The ratios are printed after the table
// as straightforward time / engine time.
//
// The straightforward loop knows the end of a run only by the repeated
// random state at D1 (the engine, in games of up to 40 numbers, by its
// search for a set left, mostly far sooner). The complete 20-number system
// is therefore compared twice: first on equal work (the straightforward
// loop on exactly the engine's draws), then with the straightforward loop
// traced up to its own repeat. The other runs end at the same draw on both
// sides.
//
// Where the straightforward loop would take hours or days (its
// four-in-common scan visits every pair of stored rows for every
// candidate), its time is measured on the same work, sampled: the engine's
// run is traced, and then
//   - the straightforward generator makes every draw of the run (timed whole),
//   - its elimination scans run on every k-th completed candidate, and
//   - its all-pairs scan runs on every k-th candidate that reached the
//     four-in-common test, against the store as it stood for that candidate
//     (the accepted lines before it), the candidate in the next row;
// each sampled part is timed as a batch and multiplied by its k. That sum is
// reported as the benchmark's (manual) time.
//
// Beside the literal algorithm, the systems of 20, 49, 200 and 1,000
// numbers are also timed against
//   - an ordinary competent loop: the engine's generator, and a four-in-common
//     test that keeps each line as a mask of its numbers (as many 64-bit
//     words as the game needs) and compares a candidate with every line by
//     the bits of their AND; its scans are sampled as above (every k-th
//     candidate that reached the test, against the lines before it) and
//     scaled by k, the generator timed whole ("MaskScan" rows); and
//   - the bare generator: the engine's generator alone making the run's
//     draws, the limit of any four-in-common test ("BareGenerator" rows).
// The 402-number system, the largest game whose groups of four the engine
// keeps as a bit set over all of them, is timed against the bare generator
// only.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>

#include "base/bit_count.h"
#include "base/hand_back_memory.h"
#include "bench/memory_figures.h"
#include "bench/ordinary_eliminations.h"
#include "bench/ratio_reporter.h"
#include "bench/tamber_runs.h"
#include "reference/tamber.h"
#include "tamber/engine.h"
#include "testkit/tamber_drawings.h"

namespace {

using six_number::Combination;
using tamber::RunParameters;
using Clock = std::chrono::steady_clock;
using bench::seeded;

struct Workload {
  RunParameters parameters;
  drawings::DrawingsTable drawings;
  std::size_t max_lines;  // 0: up to the note
};

const Workload& system20() {
  static const Workload w{{20, 0, 0, 0, 0, 0}, drawings::DrawingsTable(6, 0), 0};
  return w;
}
const Workload& first2000of49() {
  static const Workload w{{49, 0, 0, 0, 0, 0}, drawings::DrawingsTable(6, 0), 2000};
  return w;
}
const Workload& system49() {
  static const Workload w{{49, 0, 0, 0, 0, 0}, drawings::DrawingsTable(6, 0), 0};
  return w;
}
const Workload& system200() {
  static const Workload w{{200, 0, 0, 0, 0, 0}, drawings::DrawingsTable(6, 0), 0};
  return w;
}
// The largest game whose groups of four are kept as a bit set over all of
// them (128 MiB).
const Workload& system402() {
  static const Workload w{{402, 0, 0, 0, 0, 0}, drawings::DrawingsTable(6, 0), 0};
  return w;
}
const Workload& system1000() {
  static const Workload w{{1000, 0, 0, 0, 0, 0}, drawings::DrawingsTable(6, 0), 0};
  return w;
}
const Workload& eliminated49() {
  static const Workload w{
      {49, 500, 2, 10, 40, 100}, testkit::drawings_table(testkit::random_drawings(500, 49, 500)), 0};
  return w;
}

// The engine's run, as the program makes it (without the console).
std::int64_t run_engine(const Workload& w) {
  base::RandomSource random = seeded();
  tamber::Engine engine(w.parameters, w.drawings, random);
  std::int64_t lines = 0;
  engine.generate(
      [&](const Combination&, std::int64_t count) {
        lines = count;
        return w.max_lines == 0 || static_cast<std::size_t>(count) < w.max_lines;
      },
      [] {});
  return lines;
}

// What the straightforward loop has to do for the same run.
struct Trace {
  std::uint64_t draws = 0;
  std::uint64_t completed = 0, tested = 0;
  std::vector<Combination> accepted;  // draw order
  std::vector<Combination> elimination_samples;
  std::vector<std::pair<Combination, std::size_t>> scan_samples;  // candidate, rows before it
};

// Up to the engine's own stop when `draw_limit` is its number of draws.
Trace trace(const Workload& w, std::uint64_t every_completed, std::uint64_t every_tested,
            std::uint64_t draw_limit = UINT64_MAX) {
  base::RandomSource random = seeded();
  tamber::CandidateGenerator generator(random, w.parameters.game_size);
  const tamber::Eliminations eliminations(w.parameters, w.drawings);
  tamber::SystemStore store(w.parameters.game_size);
  Trace t;
  Combination c;
  while (generator.next(c, [] {})) {
    if (generator.draws() > draw_limit) break;
    if (t.completed++ % every_completed == 0) t.elimination_samples.push_back(c);
    if (eliminations.rejects_unsorted(c)) continue;
    const Combination row = six_number::print_row_of(c);
    if (eliminations.rejects_sorted(row)) continue;
    if (t.tested++ % every_tested == 0) t.scan_samples.emplace_back(c, store.accepted_store().size());
    if (store.shares_four(row)) continue;
    store.accept(c, row);
    if (w.max_lines && store.accepted_store().size() == w.max_lines) break;
  }
  t.draws = std::min(generator.draws(), draw_limit);
  t.accepted = store.accepted_store();
  return t;
}

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The straightforward time of the traced run, sampled as told above.
double straightforward_seconds(const Workload& w, const Trace& t, std::uint64_t every_completed,
                               std::uint64_t every_tested, benchmark::State& state) {
  tamber::reference::ReferenceRun reference(w.parameters, w.drawings, seeded());
  auto start = Clock::now();
  Combination c;
  std::uint64_t completed = 0;
  while (reference.candidate(c, t.draws)) ++completed;
  const double generating = seconds_since(start);
  if (completed != t.completed) state.SkipWithError("the traced run and the straightforward generator differ");

  start = Clock::now();
  int rejected = 0;
  for (const Combination& s : t.elimination_samples) rejected += reference.eliminated(s);
  benchmark::DoNotOptimize(rejected);
  const double eliminating = seconds_since(start) * static_cast<double>(every_completed);

  std::vector<Combination> store = t.accepted;
  store.emplace_back();
  start = Clock::now();
  int met = 0;
  for (const auto& [candidate, rows] : t.scan_samples) {
    const Combination kept = store[rows];
    store[rows] = candidate;
    met += tamber::reference::ReferenceRun::any_four_in_common(store, rows);
    store[rows] = kept;
  }
  benchmark::DoNotOptimize(met);
  const double scanning = seconds_since(start) * static_cast<double>(every_tested);
  state.counters["generate_s"] = generating;
  state.counters["eliminate_s"] = eliminating;
  state.counters["scan_s"] = scanning;
  state.counters["scan_samples"] = static_cast<double>(t.scan_samples.size());
  return generating + eliminating + scanning;
}

void engine_benchmark(benchmark::State& state, const Workload& w) {
  std::int64_t lines = 0;
  for (auto _ : state) benchmark::DoNotOptimize(lines = run_engine(w));
  state.counters["lines"] = static_cast<double>(lines);
}

// How many draws the engine makes up to its stop.
std::uint64_t engine_draws(const Workload& w) {
  base::RandomSource random = seeded();
  tamber::Engine engine(w.parameters, w.drawings, random);
  engine.generate([](const Combination&, std::int64_t) { return true; }, [] {});
  return engine.generator().draws();
}

// Sampling rates chosen so that each estimate takes seconds, not days.
void straightforward_benchmark(benchmark::State& state, const Workload& w, std::uint64_t every_completed,
                               std::uint64_t every_tested, std::uint64_t draw_limit = UINT64_MAX) {
  const Trace t = trace(w, every_completed, every_tested, draw_limit);
  for (auto _ : state) state.SetIterationTime(straightforward_seconds(w, t, every_completed, every_tested, state));
  state.counters["lines"] = static_cast<double>(t.accepted.size());
  state.counters["tested"] = static_cast<double>(t.tested);
}

// First, while the process is still small: the peak memory of a whole
// 49-number run, and how far it rises above what the process held before
// (VmHWM and VmRSS of /proc/self/status; that rise is its own tables: the
// 2 MiB of states seen at D1, the index of groups of four and the store).
void BM_Tamber49System(benchmark::State& state) {
  base::hand_back_freed_memory();
  bench::restart_peak();
  const double before = bench::held_mib();
  std::int64_t lines = 0;
  std::size_t own = 0;
  for (auto _ : state) {
    base::RandomSource random = seeded();
    tamber::Engine engine(system49().parameters, system49().drawings, random);
    engine.generate(
        [&](const Combination&, std::int64_t count) {
          lines = count;
          return true;
        },
        [] {});
    own = (std::size_t{1} << 24) / 8 + engine.store().index_bytes() +
          engine.store().accepted_store().capacity() * sizeof(six_number::Combination);
  }
  state.counters["lines"] = static_cast<double>(lines);
  state.counters["run_tables_MiB"] = static_cast<double>(own) / (1024.0 * 1024.0);
  state.counters["peak_rss_MiB"] = bench::peak_mib();
  state.counters["peak_rss_growth_MiB"] = bench::peak_mib() - before;
}
BENCHMARK(BM_Tamber49System)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The memory of a whole run with every past-drawing answer 0 up to its
// note, made as the program makes it: the generation, then its tables
// released, only the lines kept (without spare room) for the count of the
// share (whose memory coverage_bench measures). In MiB above what the
// process held before the run (VmRSS and VmHWM of /proc/self/status): the
// peak, what is held once the generation is over, and the size of the
// lines themselves.
void BM_TamberRunMemory(benchmark::State& state) {
  const int game_size = static_cast<int>(state.range(0));
  for (auto _ : state) {
    base::hand_back_freed_memory();
    const double before = bench::held_mib();
    bench::restart_peak();
    const std::vector<six_number::Combination> lines = bench::run_lines(game_size);
    state.counters["lines"] = static_cast<double>(lines.size());
    state.counters["store_MiB"] =
        static_cast<double>(lines.size() * sizeof(six_number::Combination)) / (1024.0 * 1024.0);
    state.counters["peak_MiB"] = bench::peak_mib() - before;
    state.counters["held_after_MiB"] = bench::held_mib() - before;
  }
}
BENCHMARK(BM_TamberRunMemory)->Arg(49)->Arg(90)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Tamber49SystemStraightforward(benchmark::State& state) {
  straightforward_benchmark(state, system49(), 100, 20000);
}
BENCHMARK(BM_Tamber49SystemStraightforward)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_Tamber20System(benchmark::State& state) { engine_benchmark(state, system20()); }
BENCHMARK(BM_Tamber20System)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The straightforward loop on exactly the engine's draws: the lines, and
// the candidates up to where the engine's search proves that none is left.
void BM_Tamber20SystemStraightforwardEqualWork(benchmark::State& state) {
  straightforward_benchmark(state, system20(), 100, 500, engine_draws(system20()));
}
BENCHMARK(BM_Tamber20SystemStraightforwardEqualWork)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// The straightforward loop as it runs by itself: up to the repeat of the
// random state at D1, where it too knows that nothing more can come.
void BM_Tamber20SystemStraightforwardToItsRepeat(benchmark::State& state) {
  straightforward_benchmark(state, system20(), 100, 500);
}
BENCHMARK(BM_Tamber20SystemStraightforwardToItsRepeat)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// The ordinary competent four-in-common test: each line a mask of its
// numbers, number x as bit x - 1 of as many 64-bit words as the game needs.
class LineMasks {
 public:
  LineMasks(int game_size, const std::vector<Combination>& lines)
      : words_(static_cast<std::size_t>(game_size) / 64 + 1), masks_(lines.size() * words_, 0) {
    for (std::size_t i = 0; i < lines.size(); ++i) set(masks_.data() + i * words_, lines[i]);
  }
  // Whether the candidate has four numbers in common with one of the first
  // `rows` lines.
  bool shares_four(const Combination& candidate, std::size_t rows) const {
    std::vector<std::uint64_t> own(words_, 0);
    set(own.data(), candidate);
    for (std::size_t i = 0; i < rows; ++i) {
      const std::uint64_t* line = masks_.data() + i * words_;
      unsigned common = 0;
      for (std::size_t w = 0; w < words_; ++w) common += base::bit_count(line[w] & own[w]);
      if (common >= 4) return true;
    }
    return false;
  }

 private:
  static void set(std::uint64_t* mask, const Combination& c) {
    for (const int x : c) mask[static_cast<std::size_t>(x - 1) / 64] |= std::uint64_t{1} << ((x - 1) % 64);
  }
  std::size_t words_;
  std::vector<std::uint64_t> masks_;
};

// The engine's generator alone, up to the given number of draws; the
// completed candidates sorted as the loop sorts them.
double bare_generator_seconds(const Workload& w, std::uint64_t draws) {
  base::RandomSource random = seeded();
  tamber::CandidateGenerator generator(random, w.parameters.game_size);
  const auto start = Clock::now();
  Combination c;
  int sum = 0;
  while (generator.draws() < draws && generator.next(c, [] {})) sum += six_number::print_row_of(c)[0];
  benchmark::DoNotOptimize(sum);
  return seconds_since(start);
}

void bare_generator_benchmark(benchmark::State& state, const Workload& w) {
  const std::uint64_t draws = engine_draws(w);
  for (auto _ : state) state.SetIterationTime(bare_generator_seconds(w, draws));
  state.counters["draws"] = static_cast<double>(draws);
}

// The ordinary loop on the engine's run: the generator whole, the mask
// scans sampled on every `every_tested`-th candidate that reached the test.
void mask_scan_benchmark(benchmark::State& state, const Workload& w, std::uint64_t every_tested) {
  const Trace t = trace(w, UINT64_MAX, every_tested);
  const LineMasks masks(w.parameters.game_size, t.accepted);
  for (auto _ : state) {
    const double generating = bare_generator_seconds(w, t.draws);
    const auto start = Clock::now();
    int met = 0;
    for (const auto& [candidate, rows] : t.scan_samples) met += masks.shares_four(candidate, rows);
    benchmark::DoNotOptimize(met);
    const double scanning = seconds_since(start) * static_cast<double>(every_tested);
    state.counters["generate_s"] = generating;
    state.counters["scan_s"] = scanning;
    state.SetIterationTime(generating + scanning);
  }
  state.counters["lines"] = static_cast<double>(t.accepted.size());
  state.counters["tested"] = static_cast<double>(t.tested);
  state.counters["scan_samples"] = static_cast<double>(t.scan_samples.size());
}

void BM_Tamber200System(benchmark::State& state) { engine_benchmark(state, system200()); }
BENCHMARK(BM_Tamber200System)->Unit(benchmark::kMillisecond)->Iterations(3);
void BM_Tamber402System(benchmark::State& state) { engine_benchmark(state, system402()); }
BENCHMARK(BM_Tamber402System)->Unit(benchmark::kMillisecond)->Iterations(3);
void BM_Tamber1000System(benchmark::State& state) { engine_benchmark(state, system1000()); }
BENCHMARK(BM_Tamber1000System)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Tamber20SystemMaskScan(benchmark::State& s) { mask_scan_benchmark(s, system20(), 1); }
void BM_Tamber49SystemMaskScan(benchmark::State& s) { mask_scan_benchmark(s, system49(), 1000); }
void BM_Tamber200SystemMaskScan(benchmark::State& s) { mask_scan_benchmark(s, system200(), 5000); }
void BM_Tamber1000SystemMaskScan(benchmark::State& s) { mask_scan_benchmark(s, system1000(), 50000); }
BENCHMARK(BM_Tamber20SystemMaskScan)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_Tamber49SystemMaskScan)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_Tamber200SystemMaskScan)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_Tamber1000SystemMaskScan)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_Tamber20SystemBareGenerator(benchmark::State& s) { bare_generator_benchmark(s, system20()); }
void BM_Tamber49SystemBareGenerator(benchmark::State& s) { bare_generator_benchmark(s, system49()); }
void BM_Tamber200SystemBareGenerator(benchmark::State& s) { bare_generator_benchmark(s, system200()); }
void BM_Tamber402SystemBareGenerator(benchmark::State& s) { bare_generator_benchmark(s, system402()); }
void BM_Tamber1000SystemBareGenerator(benchmark::State& s) { bare_generator_benchmark(s, system1000()); }
BENCHMARK(BM_Tamber20SystemBareGenerator)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
BENCHMARK(BM_Tamber49SystemBareGenerator)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
BENCHMARK(BM_Tamber200SystemBareGenerator)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_Tamber402SystemBareGenerator)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_Tamber1000SystemBareGenerator)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_Tamber49First2000(benchmark::State& state) { engine_benchmark(state, first2000of49()); }
BENCHMARK(BM_Tamber49First2000)->Unit(benchmark::kMillisecond);

void BM_Tamber49First2000Straightforward(benchmark::State& state) {
  straightforward_benchmark(state, first2000of49(), 1, 10);
}
BENCHMARK(BM_Tamber49First2000Straightforward)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_Tamber49Eliminated(benchmark::State& state) { engine_benchmark(state, eliminated49()); }
BENCHMARK(BM_Tamber49Eliminated)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_Tamber49EliminatedStraightforward(benchmark::State& state) {
  straightforward_benchmark(state, eliminated49(), 100, 2000);
}
BENCHMARK(BM_Tamber49EliminatedStraightforward)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// Candidates per second out of the generator (D1 to D7) in games of 49
// and 1,000 numbers, beside the straightforward generator. The generator
// goes on past a repeated state at D1 so that every iteration does the
// same work.
constexpr int generated_per_iteration = 100000;

void BM_TamberGenerator(benchmark::State& state) {
  const int game_size = static_cast<int>(state.range(0));
  base::RandomSource random = seeded();
  tamber::CandidateGenerator generator(random, game_size);
  generator.ignore_repeats();
  Combination c;
  for (auto _ : state)
    for (int i = 0; i < generated_per_iteration; ++i) {
      generator.next(c, [] {});
      benchmark::DoNotOptimize(c);
    }
  state.SetItemsProcessed(state.iterations() * generated_per_iteration);
  state.counters["draws_per_candidate"] =
      static_cast<double>(generator.draws()) / static_cast<double>(generator.d1_entries());
}
BENCHMARK(BM_TamberGenerator)->Arg(49)->Arg(1000);

void BM_TamberGeneratorStraightforward(benchmark::State& state) {
  const int game_size = static_cast<int>(state.range(0));
  tamber::reference::ReferenceRun reference({static_cast<std::int16_t>(game_size), 0, 0, 0, 0, 0}, system49().drawings,
                                            seeded());
  Combination c;
  for (auto _ : state)
    for (int i = 0; i < generated_per_iteration; ++i) {
      reference.candidate(c, UINT64_MAX);
      benchmark::DoNotOptimize(c);
    }
  state.SetItemsProcessed(state.iterations() * generated_per_iteration);
}
BENCHMARK(BM_TamberGeneratorStraightforward)->Arg(49)->Arg(1000);

// Candidates per second through the eliminations, in a 49-number game: the
// first 200,000 completed candidates one by one, against
//   0: 500 drawings with blocks 2, 10, 40 and 100 (and so the five-number
//      block over drawings 101 to 500), and
//   1: 400 drawings with blocks 0, 0, 0 and 400 (groups of four only).
// Beside the project's eliminations: the five scans written from the rules,
// and the ordinary way (a word of each drawing's numbers, the popcount of
// its AND with the candidate's word). Then the generator and the
// eliminations together, against the bare generator above as the limit.
const std::vector<Combination>& candidates() {
  static const std::vector<Combination> list = [] {
    base::RandomSource random = seeded();
    tamber::CandidateGenerator generator(random, 49);
    std::vector<Combination> all;
    Combination c;
    while (all.size() < 200000 && generator.next(c, [] {})) all.push_back(c);
    return all;
  }();
  return list;
}

const Workload& quads400of49() {
  static const Workload w{{49, 400, 0, 0, 0, 400}, testkit::drawings_table(testkit::random_drawings(400, 49, 400)), 0};
  return w;
}

const Workload& eliminations_workload(const benchmark::State& state) {
  return state.range(0) == 0 ? eliminated49() : quads400of49();
}

template <class Rejects>
void eliminations_benchmark(benchmark::State& state, const Rejects& rejects) {
  int rejected = 0;
  for (auto _ : state)
    for (const Combination& c : candidates()) rejected += rejects(c);
  benchmark::DoNotOptimize(rejected);
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(candidates().size()));
  state.counters["rejected"] = static_cast<double>(rejected) / static_cast<double>(state.iterations());
}

void BM_TamberEliminations(benchmark::State& state) {
  const Workload& w = eliminations_workload(state);
  const tamber::Eliminations eliminations(w.parameters, w.drawings);
  eliminations_benchmark(state, [&](const Combination& c) {
    return eliminations.rejects_unsorted(c) || eliminations.rejects_sorted(six_number::print_row_of(c));
  });
}
BENCHMARK(BM_TamberEliminations)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_TamberEliminationsStraightforward(benchmark::State& state) {
  const Workload& w = eliminations_workload(state);
  const tamber::reference::ReferenceRun reference(w.parameters, w.drawings, seeded());
  eliminations_benchmark(state, [&](const Combination& c) { return reference.eliminated(c); });
}
BENCHMARK(BM_TamberEliminationsStraightforward)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_TamberEliminationsOrdinary(benchmark::State& state) {
  const Workload& w = eliminations_workload(state);
  const bench::OrdinaryEliminations ordinary(w.drawings, w.parameters.game_size,
                                             tamber::elimination_blocks(w.parameters, w.drawings.count()));
  eliminations_benchmark(state, [&](const Combination& c) { return ordinary.rejects(c); });
}
BENCHMARK(BM_TamberEliminationsOrdinary)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Candidates per second out of the generator and through the eliminations,
// as the engine draws and tests them (without the four-in-common test);
// BM_TamberGenerator/49 is the limit.
void BM_TamberGeneratorEliminated(benchmark::State& state) {
  const Workload& w = eliminations_workload(state);
  const tamber::Eliminations eliminations(w.parameters, w.drawings);
  base::RandomSource random = seeded();
  tamber::CandidateGenerator generator(random, 49);
  generator.ignore_repeats();
  Combination c;
  int passed = 0;
  for (auto _ : state)
    for (int i = 0; i < generated_per_iteration; ++i) {
      generator.next(c, [] {});
      passed += !eliminations.rejects_unsorted(c) && !eliminations.rejects_sorted(six_number::print_row_of(c));
    }
  benchmark::DoNotOptimize(passed);
  state.SetItemsProcessed(state.iterations() * generated_per_iteration);
}
BENCHMARK(BM_TamberGeneratorEliminated)->Arg(0)->Arg(1);

}  // namespace

int main(int argc, char** argv) {
  return bench::run_with_ratios(
      argc, argv,
      {{"BM_Tamber20System/min_time:2.000", "BM_Tamber20SystemStraightforwardEqualWork/iterations:1/manual_time"},
       {"BM_Tamber20System/min_time:2.000", "BM_Tamber20SystemStraightforwardToItsRepeat/iterations:1/manual_time"},
       {"BM_Tamber49First2000", "BM_Tamber49First2000Straightforward/iterations:1/manual_time"},
       {"BM_TamberGenerator/49", "BM_TamberGeneratorStraightforward/49"},
       {"BM_TamberGenerator/1000", "BM_TamberGeneratorStraightforward/1000"},
       {"BM_TamberEliminations/0", "BM_TamberEliminationsStraightforward/0"},
       {"BM_TamberEliminations/0", "BM_TamberEliminationsOrdinary/0"},
       {"BM_TamberEliminations/1", "BM_TamberEliminationsStraightforward/1"},
       {"BM_TamberEliminations/1", "BM_TamberEliminationsOrdinary/1"},
       {"BM_TamberGenerator/49", "BM_TamberGeneratorEliminated/0"},
       {"BM_TamberGenerator/49", "BM_TamberGeneratorEliminated/1"},
       {"BM_Tamber49System/min_time:2.000", "BM_Tamber49SystemStraightforward/iterations:1/manual_time"},
       {"BM_Tamber49Eliminated/min_time:2.000", "BM_Tamber49EliminatedStraightforward/iterations:1/manual_time"},
       // Against the ordinary loop with a mask per line.
       {"BM_Tamber20System/min_time:2.000", "BM_Tamber20SystemMaskScan/iterations:1/manual_time"},
       {"BM_Tamber49System/min_time:2.000", "BM_Tamber49SystemMaskScan/iterations:1/manual_time"},
       {"BM_Tamber200System/iterations:3", "BM_Tamber200SystemMaskScan/iterations:1/manual_time"},
       {"BM_Tamber1000System/iterations:1", "BM_Tamber1000SystemMaskScan/iterations:1/manual_time"},
       // The engine against its limit, the bare generator.
       {"BM_Tamber20SystemBareGenerator/iterations:20/manual_time", "BM_Tamber20System/min_time:2.000"},
       {"BM_Tamber49SystemBareGenerator/iterations:20/manual_time", "BM_Tamber49System/min_time:2.000"},
       {"BM_Tamber200SystemBareGenerator/iterations:3/manual_time", "BM_Tamber200System/iterations:3"},
       {"BM_Tamber402SystemBareGenerator/iterations:3/manual_time", "BM_Tamber402System/iterations:3"},
       {"BM_Tamber1000SystemBareGenerator/iterations:1/manual_time", "BM_Tamber1000System/iterations:1"}});
}
