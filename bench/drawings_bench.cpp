// Loading a past-drawings file of 32,767 six-number drawings (the largest
// table a 16-bit count allows) with load_drawings_table, beside the same
// load done by the plain reader, one getc_unlocked per character and each
// field collected in a string. Both poll the same console once per number. The
// ratio is printed after the table. A third row loads the same drawings
// from the file saved as UTF-16 text.

#include <unistd.h>

#include <benchmark/benchmark.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "bench/ratio_reporter.h"
#include "console/console.h"
#include "drawings/console_load_host.h"
#include "drawings/drawings.h"
#include "reference/drawing_reader.h"
#include "testkit/test_platform.h"

namespace {

constexpr int drawings = 32767;

// A file like the ones users keep: six distinct numbers of a 49-number game
// per line, separated by commas, CR LF line ends. Written once into a
// temporary directory that becomes the current one.
struct Setup {
  Setup() {
    std::string pattern = (std::filesystem::temp_directory_path() / "drawings-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr || ::chdir(pattern.c_str()) != 0) std::abort();
    directory = pattern;
    std::mt19937 rng(2024);
    std::string text;
    for (int i = 0; i < drawings; ++i) {
      bool used[50] = {};
      for (int p = 0; p < 6; ++p) {
        int n;
        do n = 1 + static_cast<int>(rng() % 49);
        while (used[n]);
        used[n] = true;
        text += std::to_string(n);
        text += p < 5 ? "," : "\r\n";
      }
    }
    std::ofstream("DATA", std::ios::binary) << text;
    bytes = text.size();
    // The same text saved as UTF-16, little endian with its mark.
    std::string wide = "\xFF\xFE";
    for (const char c : text) wide += std::string{c, '\0'};
    std::ofstream("WIDE", std::ios::binary) << wide;
    test.keyboard.idle_limit = LONG_MAX;
    test.platform().keyboard_interval = std::chrono::milliseconds(5);
  }
  ~Setup() { std::filesystem::remove_all(directory); }

  std::filesystem::path directory;
  std::size_t bytes = 0;
  testkit::TestPlatform test;
};

Setup& setup() {
  static Setup instance;
  return instance;
}

// Loads the drawings from `file` with load_drawings_table; bytes_per_second
// counts the text, not the file.
void load(benchmark::State& state, const char* file) {
  Setup& s = setup();
  console::Console console(s.test.platform(), "TAMBER");
  drawings::ConsoleLoadHost host(console);
  for (auto _ : state) {
    drawings::DrawingsTable table = drawings::allocate_drawings_table(6, drawings);
    drawings::load_drawings_table(host, file, table);
    benchmark::DoNotOptimize(table.at(drawings, 6));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * s.bytes));
}

void BM_LoadDrawingsTable(benchmark::State& state) { load(state, "DATA"); }
BENCHMARK(BM_LoadDrawingsTable)->Unit(benchmark::kMillisecond);

// The same drawings from the file saved as UTF-16 (twice the bytes, decoded
// a block at a time).
void BM_LoadDrawingsTableUtf16(benchmark::State& state) { load(state, "WIDE"); }
BENCHMARK(BM_LoadDrawingsTableUtf16)->Unit(benchmark::kMillisecond);

void BM_PlainGetcUnlockedReader(benchmark::State& state) {
  Setup& s = setup();
  console::Console console(s.test.platform(), "TAMBER");
  for (auto _ : state) {
    drawings::DrawingsTable table = drawings::allocate_drawings_table(6, drawings);
    std::FILE* file = std::fopen("DATA", "rb");
    if (file == nullptr) std::abort();
    drawings::reference::Reader reader(file);
    for (int row = 1; row <= drawings; ++row) {
      for (int p = 1; p <= 6; ++p) {
        console.step_boundary();
        table.at(row, p) = reader.read();
      }
    }
    std::fclose(file);
    benchmark::DoNotOptimize(table.at(drawings, 6));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * s.bytes));
}
BENCHMARK(BM_PlainGetcUnlockedReader)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::run_with_ratios(argc, argv, {{"BM_LoadDrawingsTable", "BM_PlainGetcUnlockedReader"}});
}
