#include "console/look_ticker.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "console/console.h"
#include "console/dialogs.h"
#include "console/testing/test_platform.h"
#include "base/worker_thread.h"
#include "tests/support/failing_allocations.h"

namespace {

using namespace std::chrono_literals;

long thread_id() { return static_cast<long>(::syscall(SYS_gettid)); }

// How often a thread of this process has been switched to and from so far:
// its wake-ups.
long switches_of(long thread) {
  std::ifstream status("/proc/self/task/" + std::to_string(thread) + "/status");
  long total = 0;
  for (std::string line; std::getline(status, line);) {
    for (const char* field : {"voluntary_ctxt_switches:", "nonvoluntary_ctxt_switches:"}) {
      if (line.rfind(field, 0) == 0) total += std::stol(line.substr(std::string(field).size()));
    }
  }
  return total;
}

// The wake-ups of every thread of the process but the calling one.
long switches_of_others() {
  long total = 0;
  const long self = thread_id();
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    const long thread = std::stol(task.path().filename().string());
    if (thread != self) total += switches_of(thread);
  }
  return total;
}

bool same_mask(const sigset_t& a, const sigset_t& b) {
  for (int signal = 1; signal < NSIG; ++signal) {
    if (sigismember(&a, signal) != sigismember(&b, signal)) return false;
  }
  return true;
}

// No thread from the system, or no memory for one.
TEST(LookTicker, AThreadThatCannotStartLeavesTheSignalsAsTheyWere) {
  const console::WorkerStarter failing[] = {
      testing_support::starter_without_thread(),
      testing_support::starter_without_memory_for_thread(),
  };
  for (const auto& start : failing) {
    sigset_t before, after;
    pthread_sigmask(SIG_SETMASK, nullptr, &before);
    std::atomic<bool> due{false};
    {
      const console::LookTicker ticker(due, 5ms, start);
      pthread_sigmask(SIG_SETMASK, nullptr, &after);
      EXPECT_FALSE(ticker.running());
      EXPECT_TRUE(due.load());  // every step boundary looks
    }
    EXPECT_TRUE(same_mask(before, after));
  }
}

// The real step boundary: a ticker every 5 ms marks a look as due, and a hot
// loop of step boundaries notices F10 at the next look.
TEST(LookTicker, F10ActsSoonInAHotLoop) {
  console::testing::TestPlatform test;
  test.platform().keyboard_interval = 5ms;
  // Typed once the loop runs: only a look that the ticker brings takes it.
  volatile unsigned long steps = 0;
  test.keyboard.f10_when([&] { return steps > 1000; });
  bool opened = false;
  std::chrono::steady_clock::duration took{};
  const auto out = console::testing::run_scenario(test, "TEST", [&](console::Console& console) {
    console.enable_f10([&] {
      opened = true;
      console.end();
    });
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
      steps = steps + 1;
      console.step_boundary();
      took = std::chrono::steady_clock::now() - start;
      if (took > 10s) break;
    }
  });
  EXPECT_TRUE(opened);
  EXPECT_EQ(out.status, 0);
  // Three ticks of 5 ms; the bound is loose for a busy machine.
  EXPECT_LT(took, 2s);
}

// Paused, the thread sleeps: no wake-ups, no flag; once the last pause
// ends a look is due at once and the ticks go on.
TEST(LookTicker, APausedTickerSleepsUntilThePauseEnds) {
  std::atomic<bool> due{false};
  std::atomic<long> ticker_thread{0};
  console::LookTicker ticker(due, 5ms, [&](std::function<void()> work) {
    return console::start_worker([&ticker_thread, work = std::move(work)] {
      ticker_thread = thread_id();
      work();
    });
  });
  ASSERT_TRUE(ticker.running());
  while (ticker_thread == 0) std::this_thread::sleep_for(1ms);
  {
    const console::LookTicker::Paused outer(ticker);
    {
      const console::LookTicker::Paused inner(ticker);
      std::this_thread::sleep_for(30ms);  // time to notice the pause
      due = false;
    }
    EXPECT_TRUE(ticker.paused());  // the outer pause still holds
    const long before = switches_of(ticker_thread);
    std::this_thread::sleep_for(200ms);  // forty ticks if it ticked
    EXPECT_LE(switches_of(ticker_thread) - before, 1);
    EXPECT_FALSE(due);
  }
  EXPECT_FALSE(ticker.paused());
  EXPECT_TRUE(due);
  due = false;
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (!due && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
  EXPECT_TRUE(due);
}

// Every way the program waits for the user pauses the ticker and asks the
// keyboard without a time limit: nothing wakes the program while it waits.
TEST(ConsoleWaits, NoTimeLimitAndNoTicksWhileWaiting) {
  struct Case {
    const char* name;
    bool plain;
    const char* keys;
    std::function<void(console::Console&)> wait;
  };
  const Case cases[] = {
      {"key", false, "x", [](console::Console& c) { c.read_key(); }},
      {"any key", false, "x", [](console::Console& c) { c.read_any_key(); }},
      {"key pause", false, "x", [](console::Console& c) { console::key_pause(c); }},
      {"yes/no prompt", false, "y", [](console::Console& c) { console::yes_no_prompt(c, console::first_music, [] {}); }},
      {"line entry", false, "12{Enter}", [](console::Console& c) { c.read_integer(); }},
      {"events", false, "x", [](console::Console& c) { c.wait_for_events(); }},
      {"plain line", true, "12{Enter}", [](console::Console& c) { c.read_integer(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    console::testing::TestPlatform test;
    test.platform().keyboard_interval = 5ms;
    test.platform().plain = c.plain;
    test.keyboard.keys(c.keys);
    long waits = 0;
    long most_wakeups = 0;
    test.keyboard.while_waiting = [&] {
      ++waits;
      std::this_thread::sleep_for(20ms);  // time to notice the pause
      const long before = switches_of_others();
      std::this_thread::sleep_for(100ms);  // twenty ticks if it ticked
      most_wakeups = std::max(most_wakeups, switches_of_others() - before);
    };
    const auto out = console::testing::run_scenario(test, "TEST", c.wait);
    EXPECT_EQ(out.status, 0);
    EXPECT_GT(waits, 0);
    EXPECT_EQ(test.keyboard.timed_waits, 0);
    EXPECT_LE(most_wakeups, 2);
  }
}

}  // namespace
