// DORVAN's whole walk over 500 drawings with typical answers, beside the same
// walk done with the plain filter conditions (every candidate scanned on its
// own) and with the evaluation schedule made of linear scans. The ratios
// are printed after the table.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>

#include "bench/ratio_reporter.h"
#include "dorvan/walk.h"
#include "reference/dorvan_filters.h"
#include "testkit/drawings_table.h"

namespace {

using dorvan::FilterParameters;
using DrawingsFile = std::vector<testkit::Drawing<3>>;

// The input shared by all the benchmarks here: 500 drawings of three digits, the filter depths,
// and the tables derived from both. The constructor sets the parameters before it builds the
// tables, because the table calls read their sizes from them.
struct Setup {
  Setup() {
    // A fixed seed gives each benchmark of a run, and repeated runs of the same build, the same
    // drawings, so their times can be compared.
    std::mt19937 rng(500);
    std::uniform_int_distribution<int> digit(0, 9);
    for (int i = 0; i < 500; ++i) {
      // Braces evaluate their elements from left to right, so the three draws fall into the
      // columns in a fixed order.
      file.push_back({static_cast<std::int16_t>(digit(rng)), static_cast<std::int16_t>(digit(rng)),
                      static_cast<std::int16_t>(digit(rng))});
    }
    parameters.total_drawings = 500;
    parameters.front_back_depth = 20;
    parameters.vertical_depth = 2;
    parameters.no_repeat_depth = 30;
    parameters.double_column_depth = 5;
    parameters.every_digit_depth = 1;
    parameters.sync3_blocks = 33;  // 100 drawings
    parameters.sync2_blocks = 50;  // 100 drawings
    drawings = testkit::drawings_table(file, parameters.total_drawings);
    threes = testkit::block_table(file, 3, parameters.sync3_blocks);
    twos = testkit::block_table(file, 2, parameters.sync2_blocks);
  }
  DrawingsFile file;
  FilterParameters parameters;
  drawings::DrawingsTable drawings;
  drawings::BlockTable threes;
  drawings::BlockTable twos;
};

// Built on the first call and then shared. Each benchmark calls it before its timing loop, so
// building the tables is never timed.
const Setup& setup() {
  static const Setup instance;
  return instance;
}

// The project's walk, the filters built from the tables included.
void BM_DorvanWalk(benchmark::State& state) {
  const Setup& s = setup();
  int polls = 0;
  for (auto _ : state) {
    // Constructed inside the loop, so its cost is part of each iteration, unlike in
    // BM_DorvanWalkOnly.
    const dorvan::DigitFilters filters(s.parameters, s.drawings, s.threes, s.twos);
    int printed = 0;
    // The callbacks only count, which keeps output out of the time; passing the counters to
    // DoNotOptimize stops the compiler from dropping the work.
    dorvan::generate(
        filters, [&](int, int, int) { ++printed; }, [&] { benchmark::DoNotOptimize(++polls); });
    benchmark::DoNotOptimize(printed);
  }
}
BENCHMARK(BM_DorvanWalk);

// The two halves of it: building the filters, and the walk alone.
void BM_DorvanBuildFilters(benchmark::State& state) {
  const Setup& s = setup();
  for (auto _ : state) {
    const dorvan::DigitFilters filters(s.parameters, s.drawings, s.threes, s.twos);
    benchmark::DoNotOptimize(&filters);
  }
}
BENCHMARK(BM_DorvanBuildFilters);

void BM_DorvanWalkOnly(benchmark::State& state) {
  const Setup& s = setup();
  // Built once, ahead of the loop: the iterations reuse these filters and time generate() alone.
  const dorvan::DigitFilters filters(s.parameters, s.drawings, s.threes, s.twos);
  int polls = 0;
  for (auto _ : state) {
    int printed = 0;
    dorvan::generate(
        filters, [&](int, int, int) { ++printed; }, [&] { benchmark::DoNotOptimize(++polls); });
    benchmark::DoNotOptimize(printed);
  }
}
BENCHMARK(BM_DorvanWalkOnly);

void BM_DorvanPlainConditions(benchmark::State& state) {
  const Setup& s = setup();
  const dorvan::reference::Tables tables{s.parameters, s.drawings, s.threes, s.twos};
  for (auto _ : state) benchmark::DoNotOptimize(dorvan::reference::plain_walk(tables));
}
BENCHMARK(BM_DorvanPlainConditions);

void BM_DorvanScheduledScans(benchmark::State& state) {
  const Setup& s = setup();
  const dorvan::reference::Tables tables{s.parameters, s.drawings, s.threes, s.twos};
  int polls = 0;
  for (auto _ : state) {
    // The poll callback does the same work as in BM_DorvanWalk, so both sides of that ratio carry
    // a comparable polling cost.
    benchmark::DoNotOptimize(dorvan::reference::scheduled_walk(tables, [&] { benchmark::DoNotOptimize(++polls); }));
  }
}
BENCHMARK(BM_DorvanScheduledScans);

}  // namespace

int main(int argc, char** argv) {
  // These strings must match the registered benchmark names; no suffix is needed, as none of these
  // registrations sets iterations or manual time.
  return bench::run_with_ratios(
      argc, argv, {{"BM_DorvanWalk", "BM_DorvanPlainConditions"}, {"BM_DorvanWalk", "BM_DorvanScheduledScans"}});
}
