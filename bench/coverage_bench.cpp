// The coverage count of TAMBER's closing note, the project's way beside the
// plain one: every draw compared with every line, stopping at the first
// line it shares four numbers with; a draw and a line are each a mask of
// their numbers (one 64-bit word in games of up to 64 numbers, two words up
// to 128), and the numbers they share are the bits of the AND:
//   - a 49-number system of about 5,800 lines. The plain count over all
//     C(49,6) draws would take some ten seconds a run, so it runs over the
//     draws that begin with 1, 2 and its time is scaled by C(49,6) / C(47,4),
//     the share of those draws (the "scaled" rows);
//   - a complete system of 20 numbers (every candidate of the game in a
//     random order, kept when it shares at most three numbers with the
//     lines kept before), plain count over all draws;
//   - a 100-number system of 20,000 lines, the plain count (two words a
//     mask) over the draws that begin with 1, 2, 3, 4, scaled by
//     C(100,6) / C(96,2);
//   - a 300-number system of 200,000 lines, fast rows only (the plain count
//     would compare 1.0e12 draws with up to 200,000 lines each).
// Before it is timed, the plain count is checked against the one that
// compares the numbers themselves (reference/tamber_coverage.h), on
// the draws that begin with its prefix and one number more.
// Beside the plain count, an index count, the ordinary competent way: every
// draw's fifteen groups of four looked up in a bit set of the lines'
// groups of four, by rank from a table of binomial coefficients (over all
// draws of 20 and 49 numbers; at 100 numbers over the draws that begin
// with 1, 2, scaled by C(100,6) / C(98,4): the "Index" rows).
// The fast rows are the count as TAMBER calls it (method and threads of its
// own choosing, with the longest wait between two questions whether to go
// on) and each method alone on one thread. Systems are built greedily from
// random candidates with a fixed seed.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <thread>
#include <vector>

#include "base/bit_count.h"
#include "bench/memory_figures.h"
#include "bench/ratio_reporter.h"
#include "bench/tamber_runs.h"
#include "reference/sets_of_six.h"
#include "reference/tamber_coverage.h"
#include "tamber/coverage/background_coverage.h"
#include "tamber/coverage/methods.h"
#include "tamber/engine.h"
#include "tamber/system_index/quad_bits.h"
#include "testkit/random_systems.h"

namespace {

using six_number::Combination;
using tamber::coverage::Count;

const std::function<bool()> always = [] { return true; };

// Random candidates kept when no group of four of theirs is in a kept line.
std::vector<Combination> greedy_system(int n, std::size_t max_lines, long tries, unsigned seed) {
  std::mt19937 rng(seed);
  const auto numbers = testkit::numbers_up_to(n);
  tamber::QuadBits quads(n);
  std::vector<Combination> lines;
  for (long t = 0; t < tries && lines.size() < max_lines; ++t) {
    Combination c = testkit::random_line(rng, numbers);
    std::sort(c.begin(), c.end());
    if (quads.shares_four(c)) continue;
    quads.add(c);
    lines.push_back(c);
  }
  return lines;
}

std::vector<Combination> complete_system(int n, unsigned seed) {
  std::vector<Combination> candidates = six_number::reference::all_sets_of_six(n);
  std::mt19937 rng(seed);
  std::shuffle(candidates.begin(), candidates.end(), rng);
  tamber::QuadBits quads(n);
  std::vector<Combination> lines;
  for (const Combination& c : candidates) {
    if (quads.shares_four(c)) continue;
    quads.add(c);
    lines.push_back(c);
  }
  return lines;
}

const std::vector<Combination>& system49() {
  static const auto s = greedy_system(49, 5800, 20'000'000, 49);
  return s;
}
const std::vector<Combination>& system20() {
  static const auto s = complete_system(20, 20);
  return s;
}
const std::vector<Combination>& system100() {
  static const auto s = greedy_system(100, 20000, 50'000'000, 100);
  return s;
}
const std::vector<Combination>& system300() {
  static const auto s = greedy_system(300, 200000, 50'000'000, 300);
  return s;
}

// The count as TAMBER calls it; also the longest time between two calls of
// keep_going(), which bounds how late a stop request is seen.
void fast(benchmark::State& state, int n, const std::vector<Combination>& lines) {
  Count covered = 0;
  double longest = 0;
  for (auto _ : state) {
    auto last = std::chrono::steady_clock::now();
    const auto count = tamber::count_coverage(n, lines, [&] {
      const auto now = std::chrono::steady_clock::now();
      longest = std::max(longest, std::chrono::duration<double, std::milli>(now - last).count());
      last = now;
      return true;
    });
    covered = count->covered;
    benchmark::DoNotOptimize(covered);
  }
  state.counters["lines"] = static_cast<double>(lines.size());
  state.counters["covered"] = static_cast<double>(covered);
  state.counters["longest_gap_ms"] = longest;
}

template <typename Method>
void one_method(benchmark::State& state, int n, const std::vector<Combination>& lines, Method method) {
  const auto prepared = tamber::coverage::prepare_lines(n, lines);
  Count covered = 0;
  for (auto _ : state) {
    covered = *method(n, prepared, always, 1u);
    benchmark::DoNotOptimize(covered);
  }
  state.counters["covered"] = static_cast<double>(covered);
}

// The plain count over the draws that begin with `prefix`: each draw, in
// increasing order, against every line up to the first that shares four of
// its numbers. Words 64-bit words hold the numbers of a draw or a line,
// number x as bit x - 1; the bits are counted as the project's own methods
// count them.
template <std::size_t Words>
tamber::CoverageCount mask_count(int n, const std::vector<Combination>& lines, const std::vector<int>& prefix) {
  using Mask = std::array<std::uint64_t, Words>;
  const auto with = [](Mask m, int x) {
    m[static_cast<std::size_t>(x - 1) / 64] |= std::uint64_t{1} << ((x - 1) % 64);
    return m;
  };
  std::vector<Mask> masks;
  for (const Combination& line : lines) {
    Mask m{};
    for (const int x : line) m = with(m, x);
    masks.push_back(m);
  }
  const auto covered = [&](const Mask& draw) {
    for (const Mask& line : masks) {
      unsigned common = 0;
      for (std::size_t w = 0; w < Words; ++w) common += base::bit_count(line[w] & draw[w]);
      if (common >= 4) return true;
    }
    return false;
  };
  tamber::CoverageCount count;
  const int fixed = static_cast<int>(prefix.size());
  // The draws whose first k numbers make `draw`, the last of them `last`.
  const auto each = [&](auto&& self, int k, int last, const Mask& draw) -> void {
    if (k == 6) {
      ++count.total;
      count.covered += covered(draw);
      return;
    }
    if (k < fixed) {
      self(self, k + 1, prefix[k], with(draw, prefix[k]));
      return;
    }
    for (int x = last + 1; x <= n - (5 - k); ++x) self(self, k + 1, x, with(draw, x));
  };
  each(each, 0, 0, Mask{});
  return count;
}

// The same count for any game up to 128 numbers, in as few words as fit.
tamber::CoverageCount plain_count(int n, const std::vector<Combination>& lines, const std::vector<int>& prefix) {
  return n <= 64 ? mask_count<1>(n, lines, prefix) : mask_count<2>(n, lines, prefix);
}

// The plain count over the draws that begin with `prefix`, its time scaled
// to all draws; first checked on the draws that begin with one number more.
void plain(benchmark::State& state, int n, const std::vector<Combination>& lines, std::vector<int> prefix) {
  std::vector<int> longer = prefix;
  longer.push_back(prefix.empty() ? 1 : prefix.back() + 1);
  const tamber::CoverageCount checked = plain_count(n, lines, longer);
  const tamber::CoverageCount reference = tamber::reference::reference_count(n, lines, longer);
  if (checked.covered != reference.covered || checked.total != reference.total) {
    state.SkipWithError("the mask count and the count of common numbers differ");
    return;
  }
  const double all = static_cast<double>(six_number::binomial(n, 6));
  double share = 1;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const auto count = plain_count(n, lines, prefix);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    benchmark::DoNotOptimize(count.covered);
    share = static_cast<double>(count.total) / all;
    state.SetIterationTime(took.count() / share);
    state.counters["draws_counted"] = static_cast<double>(count.total);
    state.counters["share_covered_there"] = static_cast<double>(count.covered) / static_cast<double>(count.total);
  }
}

// The index count over the draws that begin with `prefix`: a draw is
// covered when one of its groups of four is a group of a line.
void index(benchmark::State& state, int n, const std::vector<Combination>& lines, std::vector<int> prefix) {
  std::vector<std::array<std::uint64_t, 4>> parts(static_cast<std::size_t>(n));
  for (int x = 0; x < n; ++x)
    for (int k = 0; k < 4; ++k) parts[x][k] = static_cast<std::uint64_t>(six_number::binomial(x, k + 1));
  const auto rank = [&](int a, int b, int c, int d) {
    return parts[a - 1][0] + parts[b - 1][1] + parts[c - 1][2] + parts[d - 1][3];
  };
  std::vector<std::uint64_t> bits(static_cast<std::size_t>(six_number::binomial(n, 4)) / 64 + 1, 0);
  const auto each_group = [&](const Combination& l, auto&& f) {
    for (int i = 0; i < 3; ++i)
      for (int j = i + 1; j < 4; ++j)
        for (int k = j + 1; k < 5; ++k)
          for (int m = k + 1; m < 6; ++m) f(rank(l[i], l[j], l[k], l[m]));
  };
  for (const Combination& l : tamber::coverage::prepare_lines(n, lines))
    each_group(l, [&](std::uint64_t r) { bits[r / 64] |= std::uint64_t{1} << (r % 64); });
  const double all = static_cast<double>(six_number::binomial(n, 6));
  for (auto _ : state) {
    std::uint64_t draws = 0, covered = 0;
    const auto start = std::chrono::steady_clock::now();
    six_number::reference::for_each_set_of_six(
        n,
        [&](const Combination& draw) {
          ++draws;
          bool held = false;
          each_group(draw, [&](std::uint64_t r) { held |= ((bits[r / 64] >> (r % 64)) & 1) != 0; });
          covered += held;
        },
        prefix);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    benchmark::DoNotOptimize(covered);
    state.SetIterationTime(took.count() * all / static_cast<double>(draws));
    state.counters["draws_counted"] = static_cast<double>(draws);
    state.counters["share_covered_there"] = static_cast<double>(covered) / static_cast<double>(draws);
  }
}

// The count as the program makes it once a run is complete: on its own
// thread, owning the lines and releasing them when it is over. The time up
// to the result; in MiB above what the process held before (VmRSS and
// VmHWM of /proc/self/status), the lines included: the peak while it
// counts and what is held at the note.
void BM_CountOfTheRun(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<Combination> lines = bench::run_lines(n);
    state.counters["lines"] = static_cast<double>(lines.size());
    const double before =
        bench::held_mib() - static_cast<double>(lines.size() * sizeof(Combination)) / (1024.0 * 1024.0);
    bench::restart_peak();
    state.ResumeTiming();
    const tamber::BackgroundCoverage coverage(n, std::move(lines));
    while (coverage.state() == tamber::BackgroundCoverage::State::counting)
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    state.PauseTiming();
    if (!coverage.ready()) state.SkipWithError("the count failed");
    state.counters["peak_MiB"] = bench::peak_mib() - before;
    state.counters["held_at_note_MiB"] = bench::held_mib() - before;
    state.ResumeTiming();
  }
}

void BM_Fast49(benchmark::State& s) { fast(s, 49, system49()); }
void BM_Prefixes49(benchmark::State& s) { one_method(s, 49, system49(), tamber::coverage::count_by_prefixes); }
void BM_Lines49(benchmark::State& s) { one_method(s, 49, system49(), tamber::coverage::count_by_lines); }
void BM_Plain49_DrawsFrom12_Scaled(benchmark::State& s) { plain(s, 49, system49(), {1, 2}); }
void BM_Index49(benchmark::State& s) { index(s, 49, system49(), {}); }
void BM_Index20(benchmark::State& s) { index(s, 20, system20(), {}); }
void BM_Index100_DrawsFrom12_Scaled(benchmark::State& s) { index(s, 100, system100(), {1, 2}); }
void BM_Fast20(benchmark::State& s) { fast(s, 20, system20()); }
void BM_Prefixes20(benchmark::State& s) { one_method(s, 20, system20(), tamber::coverage::count_by_prefixes); }
void BM_Lines20(benchmark::State& s) { one_method(s, 20, system20(), tamber::coverage::count_by_lines); }
void BM_Plain20(benchmark::State& s) { plain(s, 20, system20(), {}); }
void BM_Fast100(benchmark::State& s) { fast(s, 100, system100()); }
void BM_Lines100(benchmark::State& s) { one_method(s, 100, system100(), tamber::coverage::count_by_lines); }
void BM_Plain100_DrawsFrom1234_Scaled(benchmark::State& s) { plain(s, 100, system100(), {1, 2, 3, 4}); }
void BM_Fast300(benchmark::State& s) { fast(s, 300, system300()); }
void BM_Lines300(benchmark::State& s) { one_method(s, 300, system300(), tamber::coverage::count_by_lines); }

BENCHMARK(BM_CountOfTheRun)
    ->Arg(49)
    ->Arg(90)
    ->Arg(200)
    ->Arg(500)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(BM_Fast49)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Prefixes49)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lines49)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Plain49_DrawsFrom12_Scaled)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_Index49)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_Index20)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_Index100_DrawsFrom12_Scaled)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_Fast20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Prefixes20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lines20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Plain20)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_Fast100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lines100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Plain100_DrawsFrom1234_Scaled)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_Fast300)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Lines300)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  return bench::run_with_ratios(argc, argv,
                                {{"BM_Fast49", "BM_Plain49_DrawsFrom12_Scaled/iterations:1/manual_time"},
                                 {"BM_Fast20", "BM_Plain20/iterations:1/manual_time"},
                                 {"BM_Fast100", "BM_Plain100_DrawsFrom1234_Scaled/iterations:1/manual_time"},
                                 // Against the ordinary index count.
                                 {"BM_Fast49", "BM_Index49/iterations:1/manual_time"},
                                 {"BM_Fast20", "BM_Index20/iterations:5/manual_time"},
                                 {"BM_Fast100", "BM_Index100_DrawsFrom12_Scaled/iterations:1/manual_time"}});
}
