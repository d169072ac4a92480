#include "console/look_ticker.h"

#include <signal.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <vector>

#include "base/worker_thread.h"
#include "console/console.h"
#include "console/dialogs.h"
#include "console/program.h"
#include "testkit/allocations/failing_allocations.h"
#include "testkit/blocked_call.h"
#include "testkit/test_platform.h"
#include "testkit/wait_until.h"

namespace {

using namespace std::chrono_literals;
using testkit::thread_id;
using testkit::wait_until;
using testkit::waits_with_time_out;
using testkit::waits_without_end;

// A starter of the real threads that notes the id of the last one.
base::WorkerStarter noting_thread(std::atomic<long>& id) {
  return [&id](std::function<void()> work) {
    return base::start_worker([&id, work = std::move(work)] {
      id = thread_id();
      work();
    });
  };
}

bool same_mask(const sigset_t& a, const sigset_t& b) {
  for (int signal = 1; signal < NSIG; ++signal) {
    if (sigismember(&a, signal) != sigismember(&b, signal)) return false;
  }
  return true;
}

// No thread from the system, or no memory for one.
TEST(LookTicker, AThreadThatCannotStartLeavesTheSignalsAsTheyWere) {
  const base::WorkerStarter failing[] = {
      testkit::starter_without_thread(),
      testkit::starter_without_memory_for_thread(),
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
// loop of step boundaries takes F10 at a look the ticker brings (the first
// look, due from the start, finds none yet). The loop stops only at the
// limit of a hung test: a ticker that did not tick would keep it there.
TEST(LookTicker, F10ActsAtATickInAHotLoop) {
  testkit::TestPlatform test;
  test.platform().keyboard_interval = 5ms;
  // Typed once the loop runs: only a look that the ticker brings takes it.
  volatile unsigned long steps = 0;
  test.keyboard.f10_when([&] { return steps > 1000; });
  bool opened = false;
  const auto out = testkit::run_scenario(test, "TEST", [&](console::Console& console) {
    console.enable_f10([&] {
      opened = true;
      console.end();
    });
    const auto hung = std::chrono::steady_clock::now() + testkit::hang_limit;
    for (;;) {
      steps = steps + 1;
      console.step_boundary();
      if ((steps & 0xFFFF) == 0 && std::chrono::steady_clock::now() > hung) break;
    }
  });
  EXPECT_TRUE(opened);
  EXPECT_EQ(out.status, 0);
}

// Paused, the thread waits without a time-out, so that nothing but the end
// of the pause wakes it, and marks nothing; once the last pause ends a
// look is due at once and the ticks go on, each a wait with a time-out.
TEST(LookTicker, APausedTickerWaitsWithoutEndUntilThePauseEnds) {
  std::atomic<bool> due{false};
  std::atomic<long> ticker_thread{0};
  console::LookTicker ticker(due, 5ms, noting_thread(ticker_thread));
  ASSERT_TRUE(ticker.running());
  ASSERT_TRUE(wait_until([&] { return ticker_thread != 0 && waits_with_time_out(ticker_thread); }));
  {
    const console::LookTicker::Paused outer(ticker);
    {
      const console::LookTicker::Paused inner(ticker);
      // The thread sees the pause at its next tick.
      ASSERT_TRUE(wait_until([&] { return waits_without_end(ticker_thread); }));
      due = false;
    }
    EXPECT_TRUE(ticker.paused());  // the outer pause still holds
    EXPECT_FALSE(due);
    EXPECT_TRUE(waits_without_end(ticker_thread));
  }
  EXPECT_FALSE(ticker.paused());
  EXPECT_TRUE(due);
  due = false;
  EXPECT_TRUE(wait_until([&] { return due.load(); }));
  EXPECT_TRUE(wait_until([&] { return waits_with_time_out(ticker_thread); }));
}

// Every way the program waits for the user pauses the ticker and asks the
// keyboard without a time limit: nothing wakes the program while it waits,
// the ticker's thread waiting without a time-out too.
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
      {"yes/no prompt", false, "y",
       [](console::Console& c) { console::yes_no_prompt(c, console::first_music, [] {}); }},
      {"line entry", false, "12{Enter}", [](console::Console& c) { c.read_integer(); }},
      {"events", false, "x", [](console::Console& c) { c.wait_for_events(); }},
      {"plain line", true, "12{Enter}", [](console::Console& c) { c.read_integer(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testkit::TestPlatform test;
    test.platform().keyboard_interval = 5ms;
    if (c.plain) test.plain_mode();
    std::atomic<long> ticker_thread{0};
    test.platform().start_thread = noting_thread(ticker_thread);
    test.keyboard.keys(c.keys);
    long waits = 0;
    bool ticker_waits_without_end = true;
    test.keyboard.while_waiting = [&] {
      ++waits;
      // The thread sees the pause at its next tick.
      ticker_waits_without_end = ticker_waits_without_end &&
                                 wait_until([&] { return ticker_thread != 0 && waits_without_end(ticker_thread); });
    };
    const auto out = testkit::run_scenario(test, "TEST", c.wait);
    EXPECT_EQ(out.status, 0);
    EXPECT_GT(waits, 0);
    EXPECT_EQ(test.keyboard.timed_waits, 0);
    EXPECT_TRUE(ticker_waits_without_end);
  }
}

// A tune is a wait of its own (until its end): the ticker is paused for
// it too, its thread waiting without a time-out while the speaker waits.
TEST(ConsoleWaits, ATunePausesTheTicker) {
  struct WaitingSpeaker : console::Speaker {
    void play(const std::vector<console::Note>&,
              const std::function<bool(std::chrono::milliseconds)>& listen) override {
      listen(1000ms);
    }
  } speaker;
  testkit::TestPlatform test;
  std::atomic<long> ticker_thread{0};
  console::Platform platform{test.display, test.keyboard, speaker, test.clock, test.shell, test.printer};
  platform.keyboard_interval = 5ms;
  platform.start_thread = noting_thread(ticker_thread);
  test.keyboard.type("x");
  long waits = 0;
  bool ticker_waits_without_end = false;
  test.keyboard.while_waiting = [&] {
    ++waits;
    ticker_waits_without_end = wait_until([&] { return ticker_thread != 0 && waits_without_end(ticker_thread); });
  };
  const int status =
      console::run_program(platform, "TEST", [](console::Console& console) { console.play(console::first_music); });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(waits, 1);
  EXPECT_TRUE(ticker_waits_without_end);
}

}  // namespace
