#include "tamber/coverage.h"

#include <signal.h>

#include <algorithm>

namespace tamber {

namespace {

// How many numbers two sets of six have in common.
int common(const int (&draw)[6], const Line& line) {
  int n = 0;
  for (int a : draw) n += static_cast<int>(std::count(line.begin(), line.end(), a));
  return n;
}

}  // namespace

// Every draw of six in increasing order, each compared with every line.
std::optional<CoverageCount> count_coverage(int game_size, std::span<const Line> lines,
                                            const std::function<bool()>& keep_going) {
  CoverageCount count;
  int d[6];
  const int n = game_size;
  for (d[0] = 1; d[0] <= n; ++d[0])
    for (d[1] = d[0] + 1; d[1] <= n; ++d[1]) {
      if (!keep_going()) return std::nullopt;
      for (d[2] = d[1] + 1; d[2] <= n; ++d[2])
        for (d[3] = d[2] + 1; d[3] <= n; ++d[3])
          for (d[4] = d[3] + 1; d[4] <= n; ++d[4])
            for (d[5] = d[4] + 1; d[5] <= n; ++d[5]) {
              ++count.total;
              for (const Line& line : lines) {
                if (common(d, line) >= 4) {
                  ++count.covered;
                  break;
                }
              }
            }
    }
  return count;
}

std::string share_text(const CoverageCount& count) {
  if (count.total == 0) return {};
  // Thousandths of a per cent, rounded down.
  const unsigned __int128 milli = count.covered * 100000 / count.total;
  const auto whole = static_cast<unsigned long long>(milli / 1000);
  const auto part = static_cast<unsigned>(milli % 1000);
  std::string text = std::to_string(whole) + ".";
  if (part < 100) text += '0';
  if (part < 10) text += '0';
  return text + std::to_string(part);
}

BackgroundCoverage::BackgroundCoverage(int game_size, std::vector<Line> lines)
    : lines_(std::move(lines)) {
  sigset_t all, previous;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &previous);
  try {
    thread_ = std::thread([this, game_size] {
      const auto count = count_coverage(game_size, lines_, [this] { return !stop_.load(); });
      if (count) {
        result_ = *count;
        ready_.store(true, std::memory_order_release);
      }
    });
  } catch (...) {
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    throw;
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

BackgroundCoverage::~BackgroundCoverage() {
  stop_.store(true);
  if (thread_.joinable()) thread_.join();
}

}  // namespace tamber
