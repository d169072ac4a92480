#pragma once
// Runs a count cut into chunks of a millisecond or so, on several threads
// when that pays, and stops all of them soon after keep_going() says so.

#include <cstddef>
#include <functional>

namespace console {

// How many threads a count of about `work` nanoseconds on one core should
// use: one below some tens of milliseconds, up to the cores of the machine
// (at most eight) for long counts.
unsigned threads_for(double work);

// Calls task(chunk, worker) once for every chunk in [0, chunks), worker
// being the index (below `threads`) of the thread that runs it. The calling
// thread takes part, and it alone calls keep_going(), between chunks and,
// once it has none left, every millisecond or two until the others are
// done. Extra threads start with every signal blocked. Returns false, with
// some chunks left undone, when keep_going() returned false. An exception
// from a task or from keep_going() stops every thread and is rethrown here
// once they have all ended.
bool run_chunks(std::size_t chunks, unsigned threads, const std::function<bool()>& keep_going,
                const std::function<void(std::size_t chunk, unsigned worker)>& task);

}  // namespace console
