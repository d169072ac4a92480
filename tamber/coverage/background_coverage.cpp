#include "tamber/coverage/background_coverage.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <exception>
#include <new>
#include <stdexcept>
#include <system_error>

#include "base/hand_back_memory.h"
#include "base/worker_thread.h"

namespace tamber {

namespace {

// The count takes only what the machine leaves idle: this thread, and the
// helpers it starts (which inherit it), at the idle scheduling class, or at
// the lowest nice value where that is refused.
void lowest_priority() {
  ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 19);
  const sched_param none{};
  ::pthread_setschedparam(::pthread_self(), SCHED_IDLE, &none);
}

}  // namespace

BackgroundCoverage::BackgroundCoverage(int game_size, std::vector<Combination> lines, const base::WorkerStarter& start)
    : lines_(std::move(lines)) {
  const auto work = [this, game_size, start] {
    lowest_priority();
    State outcome = State::counting;  // stays so when the count was stopped
    try {
      if (const auto count = count_coverage_in_place(
              game_size, lines_, [this] { return !stop_.load(); }, start)) {
        result_ = *count;
        outcome = State::counted;
      }
    } catch (const std::bad_alloc&) {
      outcome = State::out_of_memory;
    } catch (const std::length_error&) {
      outcome = State::out_of_memory;
    } catch (...) {
      outcome = State::failed;
    }
    // Only the count needed them.
    std::vector<Combination>().swap(lines_);
    base::hand_back_freed_memory();
    state_.store(outcome, std::memory_order_release);
  };
  try {
    thread_ = start(work);
  } catch (const std::system_error&) {
    state_.store(State::no_thread);
  } catch (const std::bad_alloc&) {
    state_.store(State::out_of_memory);
  }
  if (!thread_.joinable()) std::vector<Combination>().swap(lines_);
}

BackgroundCoverage::~BackgroundCoverage() {
  stop_.store(true);
  if (thread_.joinable()) thread_.join();
}

}  // namespace tamber
