#include "console/real/plain/output_writer.h"

#include <errno.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "console/real/io/termination_wakeup.h"
#include "console/real/process/signals.h"

namespace console {

namespace {

// Until `fd` takes more, or a termination signal comes; without waiting
// once one has come.
bool wait_writable(int fd) {
  const bool waiting = !termination_requested();
  pollfd fds[2] = {{fd, POLLOUT, 0}, {termination_wakeup_fd(), POLLIN, 0}};
  const int ready = ::poll(fds, fds[1].fd >= 0 ? 2 : 1, waiting ? -1 : 0);
  if (ready < 0 && errno != EINTR) return true;  // the write tells what is wrong
  return !termination_requested() || (ready > 0 && fds[0].revents != 0);
}

}  // namespace

int write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    // After a termination signal only what the output takes at once: a
    // pipe that can be written takes PIPE_BUF bytes without blocking.
    std::size_t piece = text.size();
    if (termination_requested()) {
      if (!wait_writable(fd)) return EINTR;
      piece = std::min<std::size_t>(piece, PIPE_BUF);
    }
    const ssize_t n = ::write(fd, text.data(), piece);
    if (n > 0) {
      text.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EAGAIN) {
      if (!wait_writable(fd)) return EINTR;
    } else if (n < 0 && errno != EINTR) {
      return errno;
    } else if (n == 0) {
      return EIO;
    }
  }
  return 0;
}

void report_write_error(const std::string& command, int error) {
  std::fprintf(stderr, "%s: write error: %s\n", command.c_str(), std::strerror(error));
  std::fflush(stderr);
}

bool standard_output_written(const std::string& command, bool closed_at_start) {
  if (closed_at_start) {
    report_write_error(command, EBADF);
    return false;
  }
  errno = 0;
  const bool flushed = std::fflush(stdout) == 0;
  if (flushed && !std::ferror(stdout)) return true;
  report_write_error(command, errno != 0 ? errno : EIO);
  return false;
}

}  // namespace console
