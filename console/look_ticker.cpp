#include "console/look_ticker.h"

#include <system_error>

#include "console/worker_thread.h"

namespace console {

LookTicker::LookTicker(std::atomic<bool>& due, std::chrono::milliseconds interval,
                       const ThreadStarter& start)
    : due_(due), interval_(interval) {
  due_.store(true);
  if (interval_.count() <= 0) return;
  std::function<void()> tick = [this] {
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, interval_, [this] { return stopping_; })) {
      due_.store(true, std::memory_order_relaxed);
    }
  };
  try {
    thread_ = start ? start(std::move(tick)) : start_worker(std::move(tick));
  } catch (const std::system_error&) {
    // Without the ticker every step boundary looks at the keyboard: slower
    // loops, the same behaviour.
  }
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
