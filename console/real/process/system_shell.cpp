#include "console/real/process/system_shell.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "console/real/process/child_process.h"
#include "console/real/process/signals.h"

namespace console {
namespace {

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

void send_hangup(pid_t target) {
  ::kill(target, SIGHUP);
  ::kill(target, SIGCONT);  // a stopped interpreter must run to take it
}

void pass_hangup_on(pid_t child) {
  send_hangup(child);
  const pid_t group = ::getpgid(child);
  if (group == child && group != ::getpgrp()) send_hangup(-group);
}

bool ended(pid_t child) {
  int status = 0;
  const pid_t result = ::waitpid(child, &status, WNOHANG);
  return result == child || (result < 0 && errno != EINTR);
}

}  // namespace

std::string choose_shell(const char* shell_variable) {
  if (shell_variable == nullptr || *shell_variable == '\0') return "/bin/sh";
  return shell_variable;
}

std::optional<Shell::Failure> SystemShell::run_interactive() {
  const std::string shell = choose_shell(std::getenv("SHELL"));

  // While the interpreter owns the terminal, interrupts typed there are its
  // business, not ours.
  IgnoreInteractiveSignals ignore_interrupts;

  const auto cannot_start = [&](int error) {
    return Failure{error == ENOMEM ? Failure::Cause::out_of_memory : Failure::Cause::cannot_start,
                   "Cannot start the command interpreter " + shell + ": " + start_failure_reason(error)};
  };

  // An input of its own becomes the interpreter's standard input.
  ShellInput* const feed = input_.get();
  posix_spawn_file_actions_t actions;
  SpawnOptions options;
  if (feed) {
    if (const int error = feed->open(); error != 0) return cannot_start(error);
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, feed->interpreter_end(), STDIN_FILENO);
    options.file_actions = &actions;
  }

  // A failed exec comes back from spawn_program as its error, so an
  // interpreter that cannot run is told apart from one that ran and ended
  // with any status (127 included).
  pid_t child = 0;
  const int error = spawn_program(shell, program_name_of(shell), options, child);
  if (feed) posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    if (feed) feed->give_back();
    return cannot_start(error);
  }

  // The wait is a poll on the child's descriptor and on the wakeup pipe of
  // the termination signals (and on what an input of its own waits for).
  // The wakeup pipe stays readable once a signal came, so one that comes
  // after the look at the flag still ends the poll at once. Without one of the two (an old
  // kernel, no pipe) the poll also ends every 100 ms for another look.
  const Descriptor process(exit_descriptor(child));
  const int wakeup = termination_wakeup_fd();
  bool passed_on = false;
  pollfd fds[4] = {{-1, POLLIN, 0}, {-1, POLLIN, 0}, {-1, POLLIN, 0}, {-1, POLLOUT, 0}};
  for (;;) {
    if (!passed_on && termination_requested()) {
      pass_hangup_on(child);
      passed_on = true;
    }
    if (before_wait_) before_wait_();
    if (ended(child)) break;
    // (A negative descriptor is passed over by poll.)
    fds[0] = {process.get(), POLLIN, 0};
    fds[1] = {passed_on ? -1 : wakeup, POLLIN, 0};
    const bool endless = process.get() >= 0 && (passed_on || wakeup >= 0);
    int timeout = endless ? -1 : 100;
    if (feed) {
      const int feed_timeout = feed->move_on(fds[2], fds[3]);
      if (feed_timeout >= 0 && (timeout < 0 || feed_timeout < timeout)) timeout = feed_timeout;
    }
    ::poll(fds, 4, timeout);
  }
  if (feed) feed->give_back();
  return std::nullopt;
}

}  // namespace console
