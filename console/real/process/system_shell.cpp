#include "console/real/process/system_shell.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "console/real/io/termination_wakeup.h"
#include "console/real/process/child_process.h"
#include "console/real/process/interpreter_job.h"
#include "console/real/process/interpreter_signals.h"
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

// `signal` to the interpreter, and to its process group when it leads one
// of its own (an interactive shell with job control).
void signal_interpreter(pid_t child, int signal) {
  ::kill(child, signal);
  const pid_t group = ::getpgid(child);
  if (group == child && group != ::getpgrp()) ::kill(-group, signal);
}

void pass_hangup_on(pid_t child) {
  signal_interpreter(child, SIGHUP);
  signal_interpreter(child, SIGCONT);  // a stopped interpreter must run to take it
}

enum class ChildState { running, stopped, ended };

ChildState look_at(pid_t child) {
  int status = 0;
  const pid_t result = ::waitpid(child, &status, WNOHANG | WUNTRACED);
  if (result == child) return WIFSTOPPED(status) ? ChildState::stopped : ChildState::ended;
  return result < 0 && errno != EINTR ? ChildState::ended : ChildState::running;
}

int ppoll_ms(pollfd* fds, nfds_t count, int timeout_ms, const sigset_t* during) {
  timespec timeout{timeout_ms / 1000, static_cast<long>(timeout_ms % 1000) * 1'000'000};
  return ::ppoll(fds, count, timeout_ms < 0 ? nullptr : &timeout, during);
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
  const InterpreterSignals signals;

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
  // A stop of the interpreter (SIGCHLD) or a stop signal for us ends the
  // poll too (see InterpreterSignals), and the two stop and go on together
  // (see InterpreterJob).
  const Descriptor process(exit_descriptor(child));
  const int wakeup = termination_wakeup_fd();
  bool passed_on = false;
  SystemJobs system;
  InterpreterJob job(system, child);
  pollfd fds[4] = {{-1, POLLIN, 0}, {-1, POLLIN, 0}, {-1, POLLIN, 0}, {-1, POLLOUT, 0}};
  for (;;) {
    if (!passed_on && termination_requested()) {
      pass_hangup_on(child);
      passed_on = true;
    }
    if (before_wait_) before_wait_();
    const ChildState state = look_at(child);
    if (state == ChildState::ended) break;
    const int stop = InterpreterSignals::take_stop();
    if (state == ChildState::stopped) {
      job.interpreter_stopped();
      continue;
    }
    if (stop != 0) {
      job.stop_requested(stop);
      continue;
    }
    // (A negative descriptor is passed over by poll.)
    fds[0] = {process.get(), POLLIN, 0};
    fds[1] = {passed_on ? -1 : wakeup, POLLIN, 0};
    const bool endless = process.get() >= 0 && (passed_on || wakeup >= 0);
    int timeout = endless ? -1 : 100;
    if (feed) {
      const int feed_timeout = feed->move_on(fds[2], fds[3]);
      if (feed_timeout >= 0 && (timeout < 0 || feed_timeout < timeout)) timeout = feed_timeout;
    }
    ppoll_ms(fds, 4, timeout, signals.during());
  }
  if (feed) feed->give_back();
  return std::nullopt;
}

}  // namespace console
