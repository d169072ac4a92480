#include "base/parallel_chunks.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "base/worker_thread.h"

namespace console {

unsigned threads_for(double work) {
  // Below 20 ms of work a thread is not worth starting.
  constexpr double kWorkPerThread = 2e7;
  // One core is left to the rest of the machine.
  const unsigned spare = std::max(1u, std::thread::hardware_concurrency()) - 1;
  const double wanted = work / kWorkPerThread;
  if (wanted < 2 || spare < 2) return 1;
  return static_cast<unsigned>(std::min({wanted, static_cast<double>(spare), 8.0}));
}

bool run_chunks(std::size_t chunks, const Workers& workers, const std::function<bool()>& keep_going,
                const std::function<void(std::size_t chunk, unsigned worker)>& task) {
  const unsigned threads =
      std::max(1u, std::min<unsigned>(workers.threads, static_cast<unsigned>(std::min<std::size_t>(chunks, 64))));
  std::atomic<std::size_t> next{0};
  std::atomic<bool> stop{false};

  if (threads == 1) {
    for (std::size_t chunk = 0; chunk < chunks; ++chunk) {
      if (!keep_going()) return false;
      task(chunk, 0);
    }
    return true;
  }

  std::mutex mutex;
  std::condition_variable done;
  unsigned running = 0;        // helpers still at work
  std::exception_ptr failure;  // the first exception thrown, by a task or keep_going()
  auto fail = [&] {
    const std::lock_guard lock(mutex);
    if (!failure) failure = std::current_exception();
    stop.store(true);
  };
  auto work = [&](unsigned worker) {
    try {
      for (;;) {
        if (stop.load(std::memory_order_relaxed)) return;
        const std::size_t chunk = next.fetch_add(1, std::memory_order_relaxed);
        if (chunk >= chunks) return;
        task(chunk, worker);
      }
    } catch (...) {
      fail();
    }
  };

  std::vector<std::thread> helpers;
  helpers.reserve(threads - 1);
  for (unsigned worker = 1; worker < threads; ++worker) {
    {
      const std::lock_guard lock(mutex);
      ++running;
    }
    try {
      helpers.push_back(workers.start([&, worker] {
        work(worker);
        const std::lock_guard lock(mutex);
        if (--running == 0) done.notify_one();
      }));
    } catch (...) {
      // No more threads to be had: those that started and this one still
      // do every chunk.
      const std::lock_guard lock(mutex);
      --running;
      break;
    }
  }

  // This thread's share, then the wait for the helpers, asking between.
  // Whatever this thread meets, the helpers are stopped and joined before
  // it goes on: an exception (a failed allocation, or one that keep_going()
  // throws to abandon the count) then reaches the caller.
  bool stopped = false;
  try {
    for (;;) {
      if (!keep_going()) {
        stopped = true;
        break;
      }
      if (stop.load(std::memory_order_relaxed)) break;
      const std::size_t chunk = next.fetch_add(1, std::memory_order_relaxed);
      if (chunk >= chunks) break;
      task(chunk, 0);
    }
    if (!stopped) {
      std::unique_lock lock(mutex);
      while (!done.wait_for(lock, std::chrono::milliseconds(2), [&] { return running == 0; })) {
        lock.unlock();
        if (!keep_going()) {
          stopped = true;
          lock.lock();
          break;
        }
        lock.lock();
      }
    }
  } catch (...) {
    fail();
  }
  if (stopped) stop.store(true);
  for (std::thread& helper : helpers) helper.join();
  if (failure) std::rethrow_exception(failure);
  return !stopped;
}

}  // namespace console
