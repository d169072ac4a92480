/*
 * Waits for input with ppoll and works out how long to wait. wait_for_input watches the input, the
 * termination wakeup descriptor and the InputWatch together, so whichever stirs first ends the
 * wait. KeyDeadline::left gives a time in the form that wait takes: negative for no limit, zero
 * for a look. ResizeSignalBlock keeps SIGWINCH blocked between waits, and the mask given to ppoll
 * lets it in during one.
 */
#include "console/real/io/input_wait.h"

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "console/real/io/termination_wakeup.h"

namespace console {

using SteadyClock = std::chrono::steady_clock;

bool InputWatch::add(int fd) {
  // A negative descriptor takes no slot and still counts as added.
  if (fd < 0) return true;
  for (int& slot : fds_) {
    if (slot < 0) {
      slot = fd;
      return true;
    }
  }
  return false;
}

void InputWatch::remove(int fd) {
  for (int& slot : fds_) {
    if (slot == fd) slot = -1;
  }
}

const InputWatch& InputWatch::none() {
  static const InputWatch nothing;
  return nothing;
}

InputWait wait_for_input(std::chrono::milliseconds wait, const InputWatch& beside) {
  return wait_for_input(STDIN_FILENO, wait, beside);
}

InputWait wait_for_input(int fd, std::chrono::milliseconds wait, const InputWatch& beside) {
  const int wakeup = termination_wakeup_fd();
  // A negative descriptor is skipped by poll.
  constexpr std::size_t count = 2 + InputWatch::capacity;
  // The order matters below: index 0 is the input, 1 the termination wakeup, which has no flag in
  // the result, and the watched ones start at 2.
  pollfd fds[count] = {{fd, POLLIN, 0}, {wakeup, POLLIN, 0}};
  for (std::size_t i = 0; i < InputWatch::capacity; ++i) fds[2 + i] = {beside.descriptors()[i], POLLIN, 0};
  timespec timeout{};
  if (wait.count() > 0) {
    timeout.tv_sec = static_cast<time_t>(wait.count() / 1000);
    // 1500 ms become 1 s and 500'000'000 ns; a zero wait leaves both fields at zero.
    timeout.tv_nsec = static_cast<long>(wait.count() % 1000) * 1'000'000;
  }
  // A resize signal held back until now (see ResizeSignalBlock), and a
  // continue (see install_signal_handlers), come inside the wait and end it.
  sigset_t during;
  ::pthread_sigmask(SIG_SETMASK, nullptr, &during);
  sigdelset(&during, SIGWINCH);
  sigdelset(&during, SIGCONT);
  const int ready = ::ppoll(fds, count, wait.count() < 0 ? nullptr : &timeout, &during);
  // A signal makes ppoll return -1; input is then 0 and all flags of the result stay false.
  const short input = ready > 0 ? fds[0].revents : 0;
  InputWait result;
  // A hang-up with bytes still to read is not lost yet, so that they can be read first.
  result.lost = (input & (POLLERR | POLLNVAL)) || ((input & POLLHUP) && !(input & POLLIN));
  result.ready = (input & (POLLIN | POLLHUP)) != 0;
  // A watched descriptor at its end (a hang-up) wants attention as well.
  for (std::size_t i = 2; ready > 0 && i < count; ++i) {
    if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) result.attention = true;
  }
  return result;
}

// forever_ must stay declared before deadline_, whose initial value reads it.
KeyDeadline::KeyDeadline(std::chrono::milliseconds timeout)
    : forever_(timeout.count() < 0 || timeout.count() >= INT_MAX),
      deadline_(forever_ ? SteadyClock::time_point::max() : SteadyClock::now() + timeout) {}

bool KeyDeadline::passed(SteadyClock::time_point now) const { return !forever_ && now >= deadline_; }

std::chrono::milliseconds KeyDeadline::left(SteadyClock::time_point now, SteadyClock::time_point also) const {
  if (passed(now)) return std::chrono::milliseconds(0);
  const auto until = std::min(deadline_, also);
  if (until == SteadyClock::time_point::max()) return std::chrono::milliseconds(-1);
  if (until <= now) return std::chrono::milliseconds(0);
  // Rounded up: 0.4 ms left gives 1, where 0 would have the caller look again and again without
  // sleeping until the deadline.
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(until - now).count();
  return std::chrono::milliseconds(std::min<long long>(ms, INT_MAX));
}

bool terminal_hung_up() {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  if (::poll(&input, 1, 0) > 0 && (input.revents & (POLLHUP | POLLERR | POLLNVAL))) return true;
  int pending = 0;
  return ::ioctl(STDIN_FILENO, FIONREAD, &pending) != 0 && errno == EIO;
}

ResizeSignalBlock::ResizeSignalBlock() {
  sigset_t resize;
  sigemptyset(&resize);
  sigaddset(&resize, SIGWINCH);
  sigset_t before;
  ::pthread_sigmask(SIG_BLOCK, &resize, &before);
  was_blocked_ = sigismember(&before, SIGWINCH) == 1;
}

ResizeSignalBlock::~ResizeSignalBlock() {
  // The signal was held back before this object came, perhaps by an enclosing one; unblocking here
  // would end that too early.
  if (was_blocked_) return;
  sigset_t resize;
  sigemptyset(&resize);
  sigaddset(&resize, SIGWINCH);
  ::pthread_sigmask(SIG_UNBLOCK, &resize, nullptr);
}

}  // namespace console
