#pragma once
// base/: what the programs need that is not a console service, in
// namespace base. Worker threads and their starter (this header), the
// parallel loop, the signals of a fault, handing freed memory back, the
// 24-bit random source and the count of the bits set in a word.
//
// The one way the programs start a thread of their own beside the main one.
//
// Signals that come from outside the process (termination, hang-up, Ctrl-C,
// a changed window size, an ended child) belong to the main thread, which
// turns them into an orderly end: a worker starts with all of them blocked.
// The signals of a fault the worker itself causes (base/fault_signals.h) stay
// open, so that the crash handler restores the terminal whichever thread
// fails.
//
// Whatever starts workers (the keyboard ticker, the printer's jobs, the
// count of a share and its parallel loop) takes a WorkerStarter, which is
// start_worker unless a test gives one that fails.

#include <functional>
#include <thread>

namespace base {

// Starts `work` on a new thread. The caller's signal mask is the same
// afterwards, whatever happens. Throws std::system_error when the system
// gives no thread.
std::thread start_worker(std::function<void()> work);

// A way to start a worker: start_worker, or in tests one that fails as the
// system can (std::system_error for no thread, std::bad_alloc for no
// memory) or whose threads find no memory.
using WorkerStarter = std::function<std::thread(std::function<void()>)>;

}  // namespace base
