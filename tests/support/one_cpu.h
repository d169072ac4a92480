#pragma once
// The calling thread on one processor only, for the scope, so that a test
// sees the schedules of a machine with one core on any machine: the threads
// it starts meanwhile inherit the one processor, and take turns on it.

#include <sched.h>

namespace testing_support {

class OnOneCpu {
 public:
  OnOneCpu() {
    saved_ok_ = ::sched_getaffinity(0, sizeof saved_, &saved_) == 0;
    const int cpu = ::sched_getcpu();
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu >= 0 ? cpu : 0, &one);
    ::sched_setaffinity(0, sizeof one, &one);
  }
  ~OnOneCpu() {
    if (saved_ok_) ::sched_setaffinity(0, sizeof saved_, &saved_);
  }
  OnOneCpu(const OnOneCpu&) = delete;
  OnOneCpu& operator=(const OnOneCpu&) = delete;

 private:
  cpu_set_t saved_{};
  bool saved_ok_ = false;
};

}  // namespace testing_support
