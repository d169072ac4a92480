#include "console/real/lp_printer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "console/real/child_process.h"

namespace console {
namespace {

// What lp said, on one line: runs of white space become one blank.
std::string one_line(std::string_view text) {
  std::string line;
  bool blank = false;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      blank = !line.empty();
      continue;
    }
    if (blank) line += ' ';
    blank = false;
    line += c;
  }
  return line;
}

std::string start_failure(int error) {
  switch (error) {
    case ENOENT:
      return "lp not found";
    case EACCES:
    case EPERM:
    case ENOEXEC:
      return "lp cannot be run (" + std::string(std::strerror(error)) + ")";
    case ENOMEM:
    case EAGAIN:
      return "not enough memory to start lp";
    default:
      return "lp cannot be started (" + std::string(std::strerror(error)) + ")";
  }
}

// An lp that goes away must show up as EPIPE, not end the program.
void ignore_broken_pipes() {
  struct sigaction current {};
  if (::sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
    struct sigaction ignore {};
    sigemptyset(&ignore.sa_mask);
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, nullptr);
  }
}

int open_capture() {
  int fd = ::memfd_create("lp-output", MFD_CLOEXEC);
  if (fd < 0) fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  return fd;
}

}  // namespace

LpPrinter::~LpPrinter() {
  if (child_ >= 0 || failure_) close();
}

bool LpPrinter::open(std::string& why) {
  if (child_ >= 0 && !failure_) return true;
  if (child_ >= 0 || failure_) close();
  ignore_broken_pipes();

  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    why = start_failure(errno);
    return false;
  }
  capture_ = open_capture();

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
  if (capture_ >= 0) {
    posix_spawn_file_actions_adddup2(&actions, capture_, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, capture_, STDERR_FILENO);
  }
  SpawnOptions options;
  options.file_actions = &actions;
  options.own_process_group = true;
  pid_t child = -1;
  const int error = spawn_program("lp", "lp", options, child);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[0]);

  if (error != 0) {
    ::close(fds[1]);
    release();
    why = start_failure(error);
    return false;
  }
  child_ = child;
  pipe_ = fds[1];
  pending_.clear();
  failure_.reset();
  failure_reported_ = false;
  return true;
}

void LpPrinter::write(std::string_view text) {
  if (child_ < 0 || failure_) return;
  pending_ += text;
}

std::optional<std::string> LpPrinter::flush() {
  if (child_ < 0 || failure_) {
    pending_.clear();
    return take_failure();
  }
  int status = 0;
  if (::waitpid(child_, &status, WNOHANG) == child_) {
    child_ = -1;
    fail(reason_from(status, true));
    return take_failure();
  }
  std::size_t written = 0;
  while (written < pending_.size()) {
    const ssize_t n = ::write(pipe_, pending_.data() + written, pending_.size() - written);
    if (n > 0) {
      written += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      // EPIPE (SIGPIPE is ignored): lp has stopped reading, so it is ending.
      const int error = errno;
      ::close(pipe_);
      pipe_ = -1;
      const int lp_status = wait_for_child(child_);
      child_ = -1;
      if (lp_status >= 0) {
        fail(reason_from(lp_status, true));
      } else {
        fail("printer output failed (" + std::string(std::strerror(error)) + ")");
      }
      return take_failure();
    }
  }
  pending_.clear();
  return std::nullopt;
}

std::optional<std::string> LpPrinter::take_failure() {
  if (!failure_ || failure_reported_) return std::nullopt;
  failure_reported_ = true;
  return failure_;
}

std::optional<std::string> LpPrinter::close() {
  if (child_ < 0 && !failure_) return std::nullopt;
  std::optional<std::string> result = failure_ ? take_failure() : flush();
  if (!failure_) {
    ::close(pipe_);
    pipe_ = -1;
    const int status = wait_for_child(child_);
    child_ = -1;
    if (status < 0) {
      result = "lp could not be waited for";
    } else if (!(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
      result = reason_from(status, false);
    }
  }
  release();
  return result;
}

void LpPrinter::fail(std::string reason) {
  failure_ = std::move(reason);
  pending_.clear();
  if (pipe_ >= 0) {
    ::close(pipe_);
    pipe_ = -1;
  }
  if (child_ >= 0) {
    wait_for_child(child_);
    child_ = -1;
  }
}

std::string LpPrinter::reason_from(int wait_status, bool ended_early) const {
  if (WIFEXITED(wait_status) && WEXITSTATUS(wait_status) == 0) {
    return ended_early ? "lp ended before the job was complete" : std::string{};
  }
  std::string said = one_line(captured_output());
  if (!said.empty()) return said;
  if (WIFEXITED(wait_status)) {
    return "lp failed (exit status " + std::to_string(WEXITSTATUS(wait_status)) + ")";
  }
  if (WIFSIGNALED(wait_status)) {
    return "lp was ended by signal " + std::to_string(WTERMSIG(wait_status));
  }
  return "lp failed";
}

std::string LpPrinter::captured_output() const {
  if (capture_ < 0) return {};
  std::string text(2048, '\0');
  const ssize_t n = ::pread(capture_, text.data(), text.size(), 0);
  text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return text;
}

void LpPrinter::release() {
  if (pipe_ >= 0) ::close(pipe_);
  if (capture_ >= 0) ::close(capture_);
  pipe_ = capture_ = -1;
  child_ = -1;
  pending_.clear();
  failure_.reset();
  failure_reported_ = false;
}

}  // namespace console
