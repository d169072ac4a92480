#include "base/parallel_chunks.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "base/worker_thread.h"

namespace base {

unsigned threads_for(double work) {
  // Below 20 ms of work a thread is not worth starting.
  constexpr double work_per_thread = 2e7;
  // One core is left to the rest of the machine.
  const unsigned spare = std::max(1u, std::thread::hardware_concurrency()) - 1;
  const double wanted = work / work_per_thread;
  if (wanted < 2 || spare < 2) return 1;
  return static_cast<unsigned>(std::min({wanted, static_cast<double>(spare), 8.0}));
}

std::size_t chunks_per_question(unsigned threads) { return 2 * static_cast<std::size_t>(std::max(1u, threads)); }

bool run_chunks(std::size_t chunks, const Workers& workers, const std::function<bool()>& keep_going,
                const std::function<void(std::size_t chunk, unsigned worker)>& task) {
  const unsigned threads =
      std::max(1u, std::min<unsigned>(workers.threads, static_cast<unsigned>(std::min<std::size_t>(chunks, 64))));

  if (threads == 1) {
    for (std::size_t chunk = 0; chunk < chunks; ++chunk) {
      if (!keep_going()) return false;
      task(chunk, 0);
    }
    return true;
  }

  // Chunks are claimed in order, under the mutex, and only those below
  // `allowed`: each question that keep_going() answers yes allows
  // per_question more beyond those claimed so far, so that however the
  // threads are scheduled (all of them on one core, the caller asleep) no
  // more work than that begins between two questions. The question is asked
  // under the mutex too, so that nothing is claimed once it has answered no.
  // A helper that finds nothing allowed waits for the next question.
  const std::size_t per_question = chunks_per_question(threads);
  std::mutex mutex;
  std::condition_variable more;  // `allowed` grew, or the loop stops
  std::condition_variable done;  // the last helper has ended
  std::size_t next = 0;          // under mutex: the first chunk not claimed
  std::size_t allowed = 0;       // under mutex: chunks below it may be claimed
  bool stop = false;             // under mutex
  unsigned running = 0;          // under mutex: helpers still at work
  std::exception_ptr failure;    // the first exception thrown, by a task or keep_going()
  auto fail = [&] {
    {
      const std::lock_guard lock(mutex);
      if (!failure) failure = std::current_exception();
      stop = true;
    }
    more.notify_all();
  };
  // A chunk for this thread, if one is allowed now; under the mutex.
  auto claim = [&]() -> std::optional<std::size_t> {
    if (stop || next >= std::min(allowed, chunks)) return std::nullopt;
    return next++;
  };
  auto work = [&](unsigned worker) {
    try {
      std::unique_lock lock(mutex);
      for (;;) {
        more.wait(lock, [&] { return stop || next >= chunks || next < allowed; });
        const auto chunk = claim();
        if (!chunk) return;
        lock.unlock();
        task(*chunk, worker);
        lock.lock();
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

  // This thread asks, allows more chunks and takes one itself, until every
  // chunk is claimed; then it waits for the helpers, asking between.
  // Whatever this thread meets, the helpers are stopped and joined before
  // it goes on: an exception (a failed allocation, or one that keep_going()
  // throws to abandon the count) then reaches the caller.
  bool stopped = false;
  try {
    for (;;) {
      std::unique_lock lock(mutex);
      if (stop || next >= chunks) break;
      if (!keep_going()) {
        stopped = true;
        stop = true;
        break;
      }
      allowed = next + per_question;
      more.notify_all();
      const auto chunk = claim();
      lock.unlock();
      if (chunk) task(*chunk, 0);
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
  if (stopped) {
    {
      const std::lock_guard lock(mutex);
      stop = true;
    }
    more.notify_all();
  }
  for (std::thread& helper : helpers) helper.join();
  if (failure) std::rethrow_exception(failure);
  return !stopped;
}

}  // namespace base
