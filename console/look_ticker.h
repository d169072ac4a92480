#pragma once
// A background ticker that marks a keyboard look as due at a fixed
// interval, so that the program's step boundaries need only test a flag.
// It touches nothing but that flag, and it takes no signals. While the
// program waits (for a key, a line, an event) the ticker is paused and
// sleeps without any wake-up of its own.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "base/worker_thread.h"

namespace console {

class LookTicker {
 public:
  // Its thread comes from `start`. No thread without an interval, nor
  // when the thread cannot start: the flag is then left set for good, so
  // that every step boundary looks.
  LookTicker(std::atomic<bool>& due, std::optional<std::chrono::milliseconds> interval,
             const base::WorkerStarter& start = base::start_worker);
  ~LookTicker();
  LookTicker(const LookTicker&) = delete;
  LookTicker& operator=(const LookTicker&) = delete;

  bool running() const { return thread_.joinable(); }

  // Pauses the ticker while one lives (nested ones count once); when the
  // last one ends, a look is due at once and the ticks go on. For the
  // thread that owns the ticker only.
  class Paused {
   public:
    explicit Paused(LookTicker& ticker) : ticker_(ticker) { ticker_.pause(); }
    ~Paused() { ticker_.resume(); }
    Paused(const Paused&) = delete;
    Paused& operator=(const Paused&) = delete;

   private:
    LookTicker& ticker_;
  };
  bool paused() const { return pauses_ > 0; }

 private:
  void tick();
  void pause();
  void resume();

  std::atomic<bool>& due_;
  std::chrono::milliseconds interval_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  bool paused_ = false;  // under mutex_: what the thread sees
  int pauses_ = 0;       // the owner's count of live Paused
  std::thread thread_;
};

}  // namespace console
