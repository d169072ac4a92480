#include "console/real/io/termination_wakeup.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace console {
namespace {

int g_wakeup_pipe[2] = {-1, -1};

}  // namespace

void open_termination_wakeup() {
  if (g_wakeup_pipe[0] >= 0) return;
  if (::pipe2(g_wakeup_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    g_wakeup_pipe[0] = g_wakeup_pipe[1] = -1;
  }
}

int termination_wakeup_fd() { return g_wakeup_pipe[0]; }

void wake_for_termination() {
  if (g_wakeup_pipe[1] < 0) return;
  const int saved_errno = errno;
  const char byte = 1;
  // The pipe is non-blocking: a full pipe already wakes the reader.
  [[maybe_unused]] ssize_t ignored = ::write(g_wakeup_pipe[1], &byte, 1);
  errno = saved_errno;
}

}  // namespace console
