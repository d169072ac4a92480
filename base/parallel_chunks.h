#pragma once
// Runs work cut into chunks of a millisecond or so, on several threads when
// that pays, and stops all of them soon after keep_going() says so.

#include <cstddef>
#include <functional>
#include <utility>

#include "base/worker_thread.h"

namespace base {

// How many threads work of about `work` nanoseconds on one core should
// use: one below some tens of milliseconds, up to one fewer than the cores
// of the machine (at most eight) for long work.
unsigned threads_for(double work);

// The threads a loop may use, the caller's own included, and how those
// beyond it start.
struct Workers {
  Workers(unsigned threads, WorkerStarter start = start_worker) : threads(threads), start(std::move(start)) {}
  unsigned threads;
  WorkerStarter start;
};

// How many chunks may begin, on all threads together, between two questions
// of run_chunks to keep_going() when `threads` threads take part.
std::size_t chunks_per_question(unsigned threads);

// Calls task(chunk, worker) once for every chunk in [0, chunks), worker
// being the index (below workers.threads) of the thread that runs it. The
// calling thread takes part, and it alone calls keep_going(): before the
// first chunk begins, and again before more than
// chunks_per_question(workers.threads) chunks have begun since its last yes,
// however the threads are scheduled (on one core too, where the caller may
// sleep while the others run); once every chunk has begun, every
// millisecond or two until the others are done. Once keep_going() has
// answered false no chunk begins, and false is returned, some chunks left
// undone (or none, when the last had already begun). Extra threads start
// through workers.start (with the signal mask of start_worker); those that
// cannot start leave their chunks to the others. An exception from a task
// or from keep_going() stops every thread and is rethrown here once they
// have all ended.
bool run_chunks(std::size_t chunks, const Workers& workers, const std::function<bool()>& keep_going,
                const std::function<void(std::size_t chunk, unsigned worker)>& task);

}  // namespace base
