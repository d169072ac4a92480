#pragma once
// A background ticker that marks a keyboard look as due at a fixed
// interval, so that the program's step boundaries need only test a flag.
// It touches nothing but that flag, and it takes no signals.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace console {

class LookTicker {
 public:
  // Starts a thread (the standard way unless another is given, which tests
  // use to make the start fail).
  using ThreadStarter = std::function<std::thread(std::function<void()>)>;

  // No thread for an interval of zero, nor when the thread cannot start: the
  // flag is then left set for good, so that every step boundary looks.
  LookTicker(std::atomic<bool>& due, std::chrono::milliseconds interval,
             const ThreadStarter& start = {});
  ~LookTicker();
  LookTicker(const LookTicker&) = delete;
  LookTicker& operator=(const LookTicker&) = delete;

  bool running() const { return thread_.joinable(); }

 private:
  std::atomic<bool>& due_;
  std::chrono::milliseconds interval_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace console
