#include "console/look_ticker.h"

#include <signal.h>

namespace console {

LookTicker::LookTicker(std::atomic<bool>& due, std::chrono::milliseconds interval)
    : due_(due), interval_(interval) {
  due_.store(true);
  if (interval_.count() <= 0) return;
  // Signals go to the program's own thread: the new thread starts with all
  // of them blocked.
  sigset_t all, previous;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &previous);
  thread_ = std::thread([this] {
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, interval_, [this] { return stopping_; })) {
      due_.store(true, std::memory_order_relaxed);
    }
  });
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

LookTicker::~LookTicker() {
  if (!thread_.joinable()) return;
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

}  // namespace console
