#pragma once
// How much of the game a system covers: of all draws of six numbers from 1
// to game_size, how many have at least four numbers in one line of the
// system. Counted exactly, on a thread of its own when asked.

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace tamber {

// Six different numbers from 1 to game_size, in any order.
using Line = std::array<std::int16_t, 6>;

struct CoverageCount {
  unsigned __int128 covered = 0;  // draws with at least four numbers in one line
  unsigned __int128 total = 0;    // all draws of six: C(game_size, 6), 0 below six numbers
};

// Exact. Calls keep_going() now and then (every few milliseconds of work at
// the most) and gives up, returning nothing, once it returns false. Lines
// that are no six different numbers of the game are left out; the same
// line twice counts once. Exact for game sizes up to a million (answers
// stop at 32767). Beyond 64 numbers the time grows with the lines, not
// with the game. It may use several threads, all of them ended before it
// returns; an exception thrown by keep_going() (a restart, say) passes
// through once they have ended.
std::optional<CoverageCount> count_coverage(int game_size, std::span<const Line> lines,
                                            const std::function<bool()>& keep_going);

// covered / total in per cent to three decimals, rounded down, so that
// "100.000" means every draw: "99.975". Empty when there is no draw at all.
std::string share_text(const CoverageCount& count);

// count_coverage on a thread of its own, which takes no signals. The
// destructor stops the count and waits for the thread.
class BackgroundCoverage {
 public:
  BackgroundCoverage(int game_size, std::vector<Line> lines);
  ~BackgroundCoverage();
  BackgroundCoverage(const BackgroundCoverage&) = delete;
  BackgroundCoverage& operator=(const BackgroundCoverage&) = delete;

  // True once the count is known.
  bool ready() const { return ready_.load(std::memory_order_acquire); }
  // The count; only once ready() is true.
  const CoverageCount& result() const { return result_; }

 private:
  std::vector<Line> lines_;
  CoverageCount result_;
  std::atomic<bool> ready_{false};
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace tamber
