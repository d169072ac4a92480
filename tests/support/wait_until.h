#pragma once
// The tests' one way to wait for something another thread or process
// makes happen: a condition looked at again and again, with a limit that
// only ends a test that hangs. No test asserts how soon it came.

#include <chrono>
#include <thread>

namespace testing_support {

// The limit of every wait: far beyond what a busy machine with one core
// takes, so that reaching it means the awaited thing never comes.
inline constexpr std::chrono::seconds hang_limit{120};

// Whether `done()` held before `limit` passed; looked at every millisecond.
template <class Done>
bool wait_until(Done&& done, std::chrono::steady_clock::duration limit = hang_limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace testing_support
