// SPRALIN's generation, combinations per second into the screen model:
// the program's loop through the console (re-seed from the clock, the
// selection sampling with a print and a step boundary per number, the line
// end), beside the same algorithm written out plainly (its own 24-bit
// state, the sampling loop, each number formatted by the same formatter and
// put on a Screen, no console, no step boundary) and beside a plain version
// that only appends the text to a std::string. The algorithm is the same on
// both sides: the ratios show what the console costs, not a speed-up. Then
// the cost of Console::step_boundary() in a hot loop: a cheap loop body with
// and without one. The ratios are printed after the table.
//
// Plain mode: the same loop with the transcript of the real plain display
// attached, writing to /dev/null, so that the row shows what the lines cost
// on their way out (the blocks, the writes) beside the loop into the screen
// alone.

#include <fcntl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <bit>
#include <chrono>
#include <climits>
#include <cstdint>
#include <string>

#include "base/random.h"
#include "bench/ratio_reporter.h"
#include "console/console.h"
#include "console/format.h"
#include "console/real/plain/plain_display.h"
#include "console/screen.h"
#include "spralin/sampling.h"
#include "testkit/test_platform.h"

namespace {

using console::Console;
using console::Screen;
using testkit::TestPlatform;

// The test platform set up like the real one: a look at the keyboard every
// 5 ms; renders at most every 30 ms.
struct BenchPlatform {
  BenchPlatform() {
    test.platform().keyboard_interval = std::chrono::milliseconds(5);
    test.platform().render_interval = std::chrono::milliseconds(30);
    test.keyboard.idle_limit = LONG_MAX;
  }
  TestPlatform test;
};

// The program's loop body, one combination.
void console_combination(Console& console, std::int16_t game_size, std::int16_t combination_size) {
  base::RandomSource& random = console.random();
  random.reseed(static_cast<double>(console.time_of_day()));
  spralin::draw_combination(
      random, game_size, combination_size, [&](int number) { console.print_integer(number); },
      [&] { console.step_boundary(); });
  console.end_line();
}

// The sampling written out plainly, step by step.
class PlainSpralin {
 public:
  explicit PlainSpralin(float seconds) : seconds_(seconds) {}

  template <typename Print>
  void combination(int game_size, int combination_size, Print&& print) {
    const double v = seconds_;
    const auto bits = std::bit_cast<std::uint64_t>(v);
    const std::uint32_t x = static_cast<std::uint32_t>((bits >> 48) ^ (bits >> 32)) & 0xFFFFu;
    s_ = (s_ % 256) + 256 * x;
    int still_needed = combination_size;
    int still_left = game_size;
    for (int current_number = 1; current_number <= game_size; ++current_number) {
      const double ratio = static_cast<double>(still_needed) / still_left;
      s_ = (s_ * 16598013u + 12820163u) % 16777216u;
      const double r = s_ / 16777216.0;
      if (r < ratio) {
        print(current_number);
        --still_needed;
      }
      --still_left;
    }
  }

 private:
  float seconds_;
  std::uint32_t s_ = 327680;
};

void put_plain_number(Screen& screen, int number) { screen.put_number(console::IntegerText(number).text()); }

// Both ways give the same screen; checked once before timing.
bool same_output(std::int16_t game_size, std::int16_t combination_size) {
  BenchPlatform platform;
  Console console(platform.test.platform(), "SPRALIN");
  PlainSpralin plain(static_cast<float>(platform.test.clock.seconds));
  Screen screen;
  for (int i = 0; i < 2000; ++i) {
    console_combination(console, game_size, combination_size);
    plain.combination(game_size, combination_size, [&](int n) { put_plain_number(screen, n); });
    screen.line_end();
  }
  for (int row = 1; row <= Screen::rows; ++row) {
    if (console.screen().row_text(row) != screen.row_text(row)) return false;
  }
  return true;
}

void BM_SpralinConsole(benchmark::State& state) {
  const auto game_size = static_cast<std::int16_t>(state.range(0));
  const auto combination_size = static_cast<std::int16_t>(state.range(1));
  if (!same_output(game_size, combination_size)) {
    state.SkipWithError("the console and the plain sampling differ");
    return;
  }
  BenchPlatform platform;
  Console console(platform.test.platform(), "SPRALIN");
  for (auto _ : state) console_combination(console, game_size, combination_size);
  benchmark::DoNotOptimize(console.screen().version());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SpralinConsole)->Args({49, 6})->Args({80, 20});

void BM_SpralinPlainScreen(benchmark::State& state) {
  const auto game_size = static_cast<int>(state.range(0));
  const auto combination_size = static_cast<int>(state.range(1));
  PlainSpralin plain(45296.78f);
  Screen screen;
  for (auto _ : state) {
    plain.combination(game_size, combination_size, [&](int n) { put_plain_number(screen, n); });
    screen.line_end();
  }
  benchmark::DoNotOptimize(screen.version());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SpralinPlainScreen)->Args({49, 6})->Args({80, 20});

void BM_SpralinPlainOutput(benchmark::State& state) {
  const auto game_size = static_cast<std::int16_t>(state.range(0));
  const auto combination_size = static_cast<std::int16_t>(state.range(1));
  const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  {
    console::PlainDisplay display("spralin", null);
    BenchPlatform platform;
    platform.test.plain_mode(display.transcript());
    Console console(platform.test.platform(), "SPRALIN");
    for (auto _ : state) console_combination(console, game_size, combination_size);
    display.finish(console.screen());
  }
  ::close(null);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SpralinPlainOutput)->Args({49, 6})->Args({80, 20});

// The least a printing loop could do: the text appended to a string.
void BM_SpralinPlainString(benchmark::State& state) {
  const auto game_size = static_cast<int>(state.range(0));
  const auto combination_size = static_cast<int>(state.range(1));
  PlainSpralin plain(45296.78f);
  std::string out;
  out.reserve(1 << 16);
  for (auto _ : state) {
    plain.combination(game_size, combination_size, [&](int n) { out += console::IntegerText(n).text(); });
    out += '\n';
    if (out.size() > (1 << 15)) out.clear();
  }
  benchmark::DoNotOptimize(out.data());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SpralinPlainString)->Args({49, 6})->Args({80, 20});

// ---------------------------------------------------------------- a step boundary in a hot loop

constexpr int loop_steps = 4096;

// Cheap work, as in selection sampling: one step of the random source and a
// comparison that counts.
void BM_LoopWithoutStepBoundary(benchmark::State& state) {
  base::RandomSource random;
  for (auto _ : state) {
    int taken = 0;
    for (int i = 0; i < loop_steps; ++i) taken += random.next() < 0.5;
    benchmark::DoNotOptimize(taken);
  }
  state.SetItemsProcessed(state.iterations() * loop_steps);
}
BENCHMARK(BM_LoopWithoutStepBoundary);

void BM_LoopWithStepBoundary(benchmark::State& state) {
  BenchPlatform platform;
  Console console(platform.test.platform(), "SPRALIN");
  base::RandomSource random;
  for (auto _ : state) {
    int taken = 0;
    for (int i = 0; i < loop_steps; ++i) {
      taken += random.next() < 0.5;
      console.step_boundary();
    }
    benchmark::DoNotOptimize(taken);
  }
  state.SetItemsProcessed(state.iterations() * loop_steps);
}
BENCHMARK(BM_LoopWithStepBoundary);

}  // namespace

int main(int argc, char** argv) {
  return bench::run_with_ratios(argc, argv,
                                {{"BM_SpralinConsole/49/6", "BM_SpralinPlainScreen/49/6"},
                                 {"BM_SpralinConsole/80/20", "BM_SpralinPlainScreen/80/20"},
                                 {"BM_SpralinConsole/49/6", "BM_SpralinPlainString/49/6"},
                                 {"BM_SpralinConsole/80/20", "BM_SpralinPlainString/80/20"},
                                 {"BM_SpralinConsole/49/6", "BM_SpralinPlainOutput/49/6"},
                                 {"BM_SpralinConsole/80/20", "BM_SpralinPlainOutput/80/20"},
                                 {"BM_LoopWithoutStepBoundary", "BM_LoopWithStepBoundary"}});
}
