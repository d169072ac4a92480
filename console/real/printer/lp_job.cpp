#include "console/real/printer/lp_job.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <thread>

#include "console/real/process/child_process.h"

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
    case ENOENT: return "lp not found";
    case EACCES:
    case EPERM:
    case ENOEXEC: return "lp cannot be run (" + std::string(std::strerror(error)) + ")";
    case ENOMEM: return "not enough memory to start lp";
    case EAGAIN: return "lp cannot be started: " + start_failure_reason(error);
    default: return "lp cannot be started (" + std::string(std::strerror(error)) + ")";
  }
}

int open_capture() {
  int fd = ::memfd_create("lp-output", MFD_CLOEXEC);
  if (fd < 0) fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  return fd;
}

// How long a broken pipe waits for lp's exit status, for its reason.
constexpr int broken_pipe_looks = 10;
constexpr auto broken_pipe_step = std::chrono::milliseconds(10);

// Without a descriptor for lp's end, a wait for it looks this often.
constexpr auto exit_look_step = std::chrono::milliseconds(20);

// The backlog's sent front is dropped once it is this large and more than
// half of the buffer, so that appending stays cheap.
constexpr std::size_t compact_threshold = 64 * 1024;

}  // namespace

std::unique_ptr<LpJob> LpJob::start(std::string& why) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    why = start_failure(errno);
    return nullptr;
  }
  const int capture = open_capture();

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
  if (capture >= 0) {
    posix_spawn_file_actions_adddup2(&actions, capture, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, capture, STDERR_FILENO);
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
    if (capture >= 0) ::close(capture);
    why = start_failure(error);
    return nullptr;
  }
  // Our end only: lp reads its input as usual.
  ::fcntl(fds[1], F_SETFL, ::fcntl(fds[1], F_GETFL) | O_NONBLOCK);
  return std::unique_ptr<LpJob>(new LpJob(child, fds[1], capture, console::exit_descriptor(child)));
}

LpJob::~LpJob() {
  // An lp still running sees the end of its input now (the printer ends
  // every job that way or by terminate() before it lets one go).
  if (pipe_ >= 0) ::close(pipe_);
  if (capture_ >= 0) ::close(capture_);
  if (exit_fd_ >= 0) ::close(exit_fd_);
}

void LpJob::append(std::string_view text) {
  if (failed() || pipe_ < 0) return;
  if (backlog() + text.size() > kept_limit) {
    dropped_ += text.size();
    return;
  }
  buffer_ += text;
}

bool LpJob::push() {
  if (failed()) return false;
  if (pipe_ < 0) return true;
  if (child_ >= 0 && reap()) return false;  // lp ended early, or cannot be waited for
  while (sent_ < buffer_.size()) {
    const ssize_t n = ::write(pipe_, buffer_.data() + sent_, buffer_.size() - sent_);
    if (n > 0) {
      sent_ += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    // EPIPE (SIGPIPE is ignored): lp has stopped reading, so it is ending;
    // its exit status, when it comes soon, gives the reason.
    const int error = errno;
    ::close(pipe_);
    pipe_ = -1;
    for (int look = 0; look < broken_pipe_looks && child_ >= 0; ++look) {
      int status = 0;
      if (::waitpid(child_, &status, WNOHANG) == child_) {
        child_ = -1;
        fail(reason_from(status, true));
        return false;
      }
      std::this_thread::sleep_for(broken_pipe_step);
    }
    std::string said = one_line(captured_output());
    if (said.empty())
      said = error == EPIPE ? "lp stopped reading before the job was complete"
                            : "printer output failed (" + std::string(std::strerror(error)) + ")";
    fail(std::move(said));
    return false;
  }
  if (sent_ == buffer_.size()) {
    buffer_.clear();
    sent_ = 0;
  } else if (sent_ >= compact_threshold && sent_ > buffer_.size() / 2) {
    buffer_.erase(0, sent_);
    sent_ = 0;
  }
  return true;
}

void LpJob::wait(std::chrono::milliseconds timeout, int stop) const {
  pollfd fds[3];
  nfds_t count = 0;
  if (pipe_ >= 0 && backlog() > 0) fds[count++] = {pipe_, POLLOUT, 0};
  if (child_ >= 0 && exit_fd_ >= 0) fds[count++] = {exit_fd_, POLLIN, 0};
  if (stop >= 0) fds[count++] = {stop, POLLIN, 0};
  long long wait = timeout.count() < 0 ? -1 : std::min<long long>(timeout.count(), INT_MAX);
  // Without a descriptor of its own, the end of lp is looked for now and then.
  if (child_ >= 0 && exit_fd_ < 0 && (wait < 0 || wait > exit_look_step.count())) wait = exit_look_step.count();
  if (count == 0 && wait < 0) return;  // nothing could end the wait
  ::poll(fds, count, static_cast<int>(wait));
}

void LpJob::end_input() {
  if (pipe_ >= 0) ::close(pipe_);
  pipe_ = -1;
}

bool LpJob::reap() {
  if (child_ < 0) return true;
  int status = 0;
  const pid_t result = ::waitpid(child_, &status, WNOHANG);
  if (result == 0) return false;
  child_ = -1;
  if (terminated_) return true;
  if (result < 0) {
    if (!failed()) fail("lp could not be waited for");
    return true;
  }
  const bool ended_early = pipe_ >= 0;
  if (!failed()) {
    std::string reason = reason_from(status, ended_early);
    if (!reason.empty()) fail(std::move(reason));
  }
  return true;
}

void LpJob::terminate() {
  signal_lp(SIGTERM);
  terminated_ = true;
  end_input();
}

void LpJob::kill() { signal_lp(SIGKILL); }

// lp leads a process group of its own: the signal reaches what it started
// too. Only while lp is not reaped, so that the group is still its own.
void LpJob::signal_lp(int signal) const {
  if (child_ < 0) return;
  if (::kill(-child_, signal) != 0) ::kill(child_, signal);
}

void LpJob::fail(std::string reason) {
  failure_ = std::move(reason);
  buffer_.clear();
  sent_ = 0;
  end_input();
}

std::string LpJob::reason_from(int wait_status, bool ended_early) const {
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

std::string LpJob::captured_output() const {
  if (capture_ < 0) return {};
  std::string text(2048, '\0');
  const ssize_t n = ::pread(capture_, text.data(), text.size(), 0);
  text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return text;
}

}  // namespace console
