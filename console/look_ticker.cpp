#include "console/look_ticker.h"

#include <new>
#include <system_error>

namespace console {

LookTicker::LookTicker(std::atomic<bool>& due, std::optional<std::chrono::milliseconds> interval,
                       const base::WorkerStarter& start)
    : due_(due), interval_(interval.value_or(std::chrono::milliseconds(0))) {
  due_.store(true);
  if (!interval) return;
  try {
    thread_ = start([this] { tick(); });
  } catch (const std::system_error&) {
    // Without the ticker every step boundary looks at the keyboard: slower
    // loops, the same behaviour.
  } catch (const std::bad_alloc&) {
    // No memory for the thread: the same.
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

void LookTicker::tick() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (paused_) {
      // No timeout: nothing wakes the thread but the end of the pause.
      wake_.wait(lock, [this] { return stopping_ || !paused_; });
    } else if (!wake_.wait_for(lock, interval_, [this] { return stopping_ || paused_; })) {
      due_.store(true, std::memory_order_relaxed);
    }
  }
}

// The thread is not woken for a pause: it notices it at its next tick and
// then sleeps until the pause ends.
void LookTicker::pause() {
  if (pauses_++ > 0 || !running()) return;
  const std::lock_guard lock(mutex_);
  paused_ = true;
}

void LookTicker::resume() {
  if (--pauses_ > 0) return;
  due_.store(true, std::memory_order_relaxed);
  if (!running()) return;
  {
    const std::lock_guard lock(mutex_);
    paused_ = false;
  }
  wake_.notify_one();
}

}  // namespace console
