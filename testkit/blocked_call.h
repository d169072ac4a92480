#pragma once
// What a thread of this process has asked of the kernel, read from
// /proc/self/task/TID/syscall: the system call it is blocked in, with its
// arguments. A test checks by it that a thread waits without a time-out
// (nothing wakes it but the event it waits for) instead of counting its
// wake-ups in a window of time.

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <string>

namespace testkit {

inline long thread_id() { return static_cast<long>(::syscall(SYS_gettid)); }

struct BlockedCall {
  long number = -1;
  std::array<unsigned long, 6> arguments{};
};

// The call the thread is in; nothing while it runs (or is gone). A thread
// of this process, or of a child process (`process`).
inline std::optional<BlockedCall> blocked_call(long thread, long process = ::getpid()) {
  std::ifstream file("/proc/" + std::to_string(process) + "/task/" + std::to_string(thread) + "/syscall");
  std::string line;
  if (!std::getline(file, line)) return std::nullopt;
  std::istringstream fields(line);
  BlockedCall call;
  if (!(fields >> call.number) || call.number < 0) return std::nullopt;  // "running", or -1 outside a call
  for (unsigned long& argument : call.arguments) {
    std::string hex;
    if (!(fields >> hex)) return std::nullopt;
    argument = std::stoul(hex, nullptr, 16);
  }
  return call;
}

// Whether the thread is blocked in one of the system calls.
inline bool blocked_in(long thread, std::initializer_list<long> calls, long process = ::getpid()) {
  const auto call = blocked_call(thread, process);
  return call && std::find(calls.begin(), calls.end(), call->number) != calls.end();
}

// A futex wait, as a condition variable's: with or without a time-out (its
// fourth argument, a pointer to the time).
inline bool waits_without_end(long thread) {
  const auto call = blocked_call(thread);
  return call && call->number == SYS_futex && call->arguments[3] == 0;
}
inline bool waits_with_time_out(long thread) {
  const auto call = blocked_call(thread);
  return call && call->number == SYS_futex && call->arguments[3] != 0;
}

}  // namespace testkit
