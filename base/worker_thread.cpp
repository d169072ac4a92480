#include "base/worker_thread.h"

#include <pthread.h>
#include <signal.h>

#include "base/fault_signals.h"

namespace base {

namespace {

// The signals a worker thread starts with blocked: every signal but those
// of a fault of its own.
void worker_signal_mask(sigset_t& mask) {
  sigfillset(&mask);
  for (const int signal : fault_signals) sigdelset(&mask, signal);
}

}  // namespace

std::thread start_worker(std::function<void()> work) {
  sigset_t blocked, previous;
  worker_signal_mask(blocked);
  ::pthread_sigmask(SIG_SETMASK, &blocked, &previous);
  struct RestoreMask {
    const sigset_t& previous;
    ~RestoreMask() { ::pthread_sigmask(SIG_SETMASK, &previous, nullptr); }
  } restore{previous};
  return std::thread(std::move(work));
}

}  // namespace base
