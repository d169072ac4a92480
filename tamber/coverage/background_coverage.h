#pragma once
// The count of a run's share (count_coverage) on a thread of its own, which
// takes no signals, while the program waits.

#include <atomic>
#include <thread>
#include <vector>

#include "base/worker_thread.h"
#include "tamber/coverage/coverage.h"

namespace tamber {

// count_coverage on a thread of its own, which takes no signals. The count
// owns the lines and releases them once it is over. The destructor stops
// the count and waits for the thread.
class BackgroundCoverage {
 public:
  enum class State {
    counting,
    counted,        // result() holds the count
    out_of_memory,  // no memory for the count's tables (or for its thread)
    no_thread,      // the system gave no thread to count on
    failed,         // any other error of the count
  };

  // Every thread of the count comes from `start`.
  BackgroundCoverage(int game_size, std::vector<Combination> lines,
                     const base::WorkerStarter& start = base::start_worker);
  ~BackgroundCoverage();
  BackgroundCoverage(const BackgroundCoverage&) = delete;
  BackgroundCoverage& operator=(const BackgroundCoverage&) = delete;

  // Counting until the count is known or has failed; it then stays.
  State state() const { return state_.load(std::memory_order_acquire); }
  bool ready() const { return state() == State::counted; }
  // The count; only once ready() is true.
  const CoverageCount& result() const { return result_; }

 private:
  std::vector<Combination> lines_;
  CoverageCount result_;
  std::atomic<State> state_{State::counting};
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace tamber
