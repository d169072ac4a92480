#include "console/look_ticker.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <system_error>

#include "console/console.h"
#include "console/testing/test_platform.h"

namespace {

using namespace std::chrono_literals;

bool same_mask(const sigset_t& a, const sigset_t& b) {
  for (int signal = 1; signal < NSIG; ++signal) {
    if (sigismember(&a, signal) != sigismember(&b, signal)) return false;
  }
  return true;
}

TEST(LookTicker, AThreadThatCannotStartLeavesTheSignalsAsTheyWere) {
  sigset_t before, after;
  pthread_sigmask(SIG_SETMASK, nullptr, &before);
  std::atomic<bool> due{false};
  {
    const console::LookTicker ticker(due, 5ms, [](std::function<void()>) -> std::thread {
      throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    });
    pthread_sigmask(SIG_SETMASK, nullptr, &after);
    EXPECT_FALSE(ticker.running());
    EXPECT_TRUE(due.load());  // every step boundary looks
  }
  EXPECT_TRUE(same_mask(before, after));
}

// The real step boundary: a ticker every 5 ms marks a look as due, and a hot
// loop of polls notices F10 at the next look.
TEST(LookTicker, F10ActsSoonInAHotLoop) {
  console::testing::TestPlatform test;
  test.platform().keyboard_interval = 5ms;
  // Due at the third look: only the ticker can bring the loop that far.
  test.keyboard.f10_after_polls(2);
  bool opened = false;
  std::chrono::steady_clock::duration took{};
  const auto out = console::testing::run_scenario(test, "TEST", [&](console::Console& console) {
    console.enable_f10([&] {
      opened = true;
      console.end();
    });
    const auto start = std::chrono::steady_clock::now();
    volatile unsigned long steps = 0;
    for (;;) {
      steps = steps + 1;
      console.poll();
      took = std::chrono::steady_clock::now() - start;
      if (took > 10s) break;
    }
  });
  EXPECT_TRUE(opened);
  EXPECT_EQ(out.status, 0);
  // Three ticks of 5 ms; the bound is loose for a busy machine.
  EXPECT_LT(took, 2s);
}

}  // namespace
