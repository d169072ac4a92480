#include "base/parallel_chunks.h"

#include <signal.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "testkit/allocations/failing_allocations.h"
#include "testkit/one_cpu.h"
#include "testkit/wait_until.h"

namespace base {
namespace {

const std::function<bool()> always = [] { return true; };

TEST(ParallelChunks, EveryChunkOnceAndHelpersTakeNoSignals) {
  constexpr std::size_t chunks = 500;
  std::vector<std::atomic<int>> runs(chunks);
  std::atomic<bool> helper_with_signals{false};
  std::atomic<int> helper_chunks{0};
  bool waited = false;
  const bool done = run_chunks(chunks, 4, always, [&](std::size_t chunk, unsigned worker) {
    ++runs[chunk];
    if (worker != 0) {
      ++helper_chunks;
      sigset_t mask;
      pthread_sigmask(SIG_SETMASK, nullptr, &mask);
      if (!sigismember(&mask, SIGINT) || !sigismember(&mask, SIGTERM) || !sigismember(&mask, SIGHUP))
        helper_with_signals = true;
    } else if (!waited) {
      // The caller's first chunk lasts until a helper has done one.
      waited = true;
      EXPECT_TRUE(testkit::wait_until([&] { return helper_chunks.load() > 0; }));
    }
  });
  EXPECT_TRUE(done);
  for (std::size_t c = 0; c < chunks; ++c) EXPECT_EQ(runs[c].load(), 1) << "chunk " << c;
  EXPECT_GT(helper_chunks.load(), 0);
  EXPECT_FALSE(helper_with_signals.load());
}

// Helpers the system does not give (no thread, no memory for one, after
// some have started) leave their chunks to the threads that run.
TEST(ParallelChunks, HelpersThatCannotStartLeaveTheirChunksToTheOthers) {
  struct Case {
    const char* what;
    int threads_given;  // before the starter fails
    WorkerStarter failing;
  } cases[] = {{"no thread", 0, testkit::starter_without_thread()},
               {"no memory for a thread", 0, testkit::starter_without_memory_for_thread()},
               {"one thread, then none", 1, testkit::starter_without_thread()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int started = 0;
    const WorkerStarter start = [&](std::function<void()> work) -> std::thread {
      if (started == c.threads_given) return c.failing(std::move(work));
      ++started;
      return start_worker(std::move(work));
    };
    constexpr std::size_t chunks = 300;
    std::vector<std::atomic<int>> runs(chunks);
    std::atomic<unsigned> highest_worker{0};
    const bool done = run_chunks(chunks, Workers(4, start), always, [&](std::size_t chunk, unsigned worker) {
      ++runs[chunk];
      if (worker > highest_worker) highest_worker = worker;
    });
    EXPECT_TRUE(done);
    for (std::size_t k = 0; k < chunks; ++k) ASSERT_EQ(runs[k].load(), 1) << "chunk " << k;
    EXPECT_LE(highest_worker.load(), static_cast<unsigned>(c.threads_given));
  }
}

// keep_going() is asked before the first chunk and again before more than
// chunks_per_question chunks have begun since its last yes, so that a stop
// is seen within that much work whatever the schedule: here all threads on
// one processor, where the helpers can run while the caller waits for its
// turn, and chunks that take no time, so that they could run through very
// many of them meanwhile. A no at the first question lets no chunk begin at
// all, and every thread has ended when run_chunks returns.
TEST(ParallelChunks, AStopIsSeenWithinABoundOfWorkOnOneProcessor) {
  const testkit::OnOneCpu one_cpu;
  for (const unsigned threads : {1u, 2u, 4u, 8u}) {
    for (const int yes : {0, 1, 5, 40}) {
      SCOPED_TRACE(std::to_string(threads) + " threads, " + std::to_string(yes) + " yes");
      std::atomic<std::size_t> begun{0};
      std::atomic<int> helpers_alive{0};
      const WorkerStarter counted = [&](std::function<void()> work) {
        ++helpers_alive;
        return start_worker([&, work = std::move(work)] {
          work();
          --helpers_alive;
        });
      };
      int questions = 0;
      const bool done = run_chunks(
          1000000, Workers(threads, counted),
          [&] {
            // The caller put to sleep at every question, as a busy
            // machine may: the helpers have the processor meanwhile.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return ++questions <= yes;
          },
          [&](std::size_t, unsigned) { ++begun; });
      EXPECT_FALSE(done);
      EXPECT_EQ(questions, yes + 1);
      EXPECT_LE(begun.load(), static_cast<std::size_t>(yes) * chunks_per_question(threads));
      EXPECT_EQ(helpers_alive.load(), 0);
    }
  }
}

// An exception thrown to abandon the count (as a restart does) or by a task
// on a helper reaches the caller once every thread has ended.
TEST(ParallelChunks, ExceptionsReachTheCallerAfterEveryThreadEnds) {
  struct Abandon {};
  std::atomic<int> running{0};
  auto task = [&](std::size_t, unsigned) {
    ++running;
    std::this_thread::sleep_for(std::chrono::microseconds(100));
    --running;
  };
  int calls = 0;
  EXPECT_THROW(run_chunks(
                   100000, 4,
                   [&]() -> bool {
                     if (++calls == 10) throw Abandon{};
                     return true;
                   },
                   task),
               Abandon);
  EXPECT_EQ(running.load(), 0);
  // A helper's chunk beyond the 50th throws; the caller's chunks beyond it
  // last until one has.
  std::atomic<bool> thrown{false};
  EXPECT_THROW(run_chunks(100000, 4, always,
                          [&](std::size_t chunk, unsigned worker) {
                            if (chunk > 50 && worker != 0) {
                              thrown = true;
                              throw Abandon{};
                            }
                            if (chunk > 50) {
                              EXPECT_TRUE(testkit::wait_until([&] { return thrown.load(); }));
                            }
                            task(chunk, worker);
                          }),
               Abandon);
  EXPECT_EQ(running.load(), 0);
}

}  // namespace
}  // namespace base
