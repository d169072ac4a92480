#pragma once
// The wait for a child process that a test has started: for its end, or
// (with WUNTRACED) a stop, within the limit of a hung test.

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <optional>

#include "testkit/wait_until.h"

namespace testkit {

// The status that waitpid reports for `child` with `options`; nothing when
// it never came, or waitpid failed. A child that hangs is killed and
// reaped, so that a failed test leaves no process behind, stopped or not.
inline std::optional<int> child_status(pid_t child, int options = 0) {
  int status = 0;
  pid_t result = 0;
  if (wait_until([&] { return (result = ::waitpid(child, &status, options | WNOHANG)) != 0; })) {
    if (result == child) return status;
    return std::nullopt;
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, &status, 0);
  return std::nullopt;
}

}  // namespace testkit
