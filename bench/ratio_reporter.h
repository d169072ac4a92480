#pragma once
// A benchmark main that prints the usual table and then, for each pair of
// benchmarks named, how many times slower the straightforward one is than
// the project's: slow time / fast time. With repetitions the medians count.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

struct Ratio {
  std::string fast;  // the project's way
  std::string slow;  // the straightforward way
};

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  explicit RatioReporter(std::vector<Ratio> ratios) : ratios_(std::move(ratios)) {}

  void ReportRuns(const std::vector<Run>& reports) override {
    ConsoleReporter::ReportRuns(reports);
    for (const Run& run : reports) {
      const std::string name = run.run_name.str();
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        times_[name] = run.GetAdjustedRealTime();
        medians_[name] = true;
      } else if (run.run_type == Run::RT_Iteration && !medians_[name]) {
        times_[name] = run.GetAdjustedRealTime();
      }
    }
  }

  void print_ratios() const {
    for (const Ratio& ratio : ratios_) {
      const auto fast = times_.find(ratio.fast);
      const auto slow = times_.find(ratio.slow);
      if (fast == times_.end() || slow == times_.end() || fast->second <= 0) continue;
      std::printf("%s / %s: %.1f\n", ratio.slow.c_str(), ratio.fast.c_str(), slow->second / fast->second);
    }
  }

 private:
  std::vector<Ratio> ratios_;
  std::map<std::string, double> times_;
  std::map<std::string, bool> medians_;
};

inline int run_with_ratios(int argc, char** argv, std::vector<Ratio> ratios) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter(std::move(ratios));
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.print_ratios();
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
