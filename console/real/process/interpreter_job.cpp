#include "console/real/process/interpreter_job.h"

#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "console/real/process/signals.h"

namespace console {

void InterpreterJob::interpreter_stopped() { stop_together(SIGTSTP, true); }

void InterpreterJob::stop_requested(int signal) { stop_together(signal, false); }

void InterpreterJob::stop_together(int signal, bool interpreter_stopped) {
  const pid_t own = system_.own_group();
  const pid_t group = system_.group_of(interpreter_);
  // An interpreter with job control leads a process group of its own; one
  // without stays in ours, and stops and goes on with it.
  const bool apart = group > 0 && group != own;
  const pid_t interpreter = apart ? -group : interpreter_;
  const pid_t shell = system_.shell_group();
  if (shell < 0 || system_.ending()) {
    // Nobody would continue us, or we are to end and the interpreter must
    // run to take its hangup: it goes on at once, and a stop for us is
    // passed over.
    if (interpreter_stopped) system_.send(interpreter, SIGCONT);
    return;
  }
  if (!interpreter_stopped && apart) {
    system_.send(-group, SIGSTOP);
    if (!system_.wait_stopped(interpreter_)) return;  // it has ended meanwhile
  }
  // Who of ours has the terminal: the interpreter, a job it runs, or we.
  // Where the user's shell has it, we are in the background: nothing of it
  // is ours to take or give back.
  const pid_t holder = system_.foreground();
  const bool ours = holder != shell;
  const bool taken = ours && holder > 0 && holder != own;
  const bool job_of_interpreter = taken && holder != group;
  if (job_of_interpreter) system_.send(-holder, SIGSTOP);
  const std::optional<struct termios> modes = ours ? system_.modes() : std::nullopt;
  if (taken) system_.set_foreground(own);

  system_.stop_job(signal, !apart);
  // Continued. In the background (bg) the job stops again, as it would at a
  // change of the terminal's modes from there, until it is in the
  // foreground.
  pid_t now = system_.foreground();
  while (now >= 0 && now != own && system_.shell_group() >= 0 && !system_.ending()) {
    system_.stop_job(SIGTTOU, !apart);
    now = system_.foreground();
  }
  if (now < 0 || now == own) {
    if (modes) system_.set_modes(*modes);
    if (taken) system_.set_foreground(holder);
  }
  if (job_of_interpreter) system_.send(-holder, SIGCONT);
  system_.send(interpreter, SIGCONT);
  // The user's shell has written over what the holder showed: a
  // full-screen program draws its screen again at this signal, as after a
  // change of the window's size.
  if (taken) system_.send(-holder, SIGWINCH);
}

namespace {

// `signal` held back on this thread for the scope.
class Holding {
 public:
  explicit Holding(int signal) {
    sigset_t just;
    sigemptyset(&just);
    sigaddset(&just, signal);
    ::pthread_sigmask(SIG_BLOCK, &just, &before_);
  }
  ~Holding() { ::pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
  Holding(const Holding&) = delete;
  Holding& operator=(const Holding&) = delete;

 private:
  sigset_t before_;
};

}  // namespace

SystemJobs::SystemJobs() {
  for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (::isatty(fd)) {
      terminal_ = fd;
      break;
    }
  }
}

pid_t SystemJobs::own_group() { return ::getpgrp(); }

pid_t SystemJobs::group_of(pid_t process) { return ::getpgid(process); }

pid_t SystemJobs::shell_group() {
  const pid_t parent = ::getppid();
  const pid_t group = ::getpgid(parent);
  if (group < 0 || group == ::getpgrp() || ::getsid(parent) != ::getsid(0)) return -1;
  return group;
}

pid_t SystemJobs::foreground() { return terminal_ >= 0 ? ::tcgetpgrp(terminal_) : -1; }

void SystemJobs::set_foreground(pid_t group) {
  if (terminal_ < 0) return;
  // From the background the change is allowed while SIGTTOU is held back.
  const Holding output_stop(SIGTTOU);
  while (::tcsetpgrp(terminal_, group) != 0 && errno == EINTR) {
  }
}

std::optional<struct termios> SystemJobs::modes() {
  struct termios modes {};
  if (terminal_ < 0 || ::tcgetattr(terminal_, &modes) != 0) return std::nullopt;
  return modes;
}

void SystemJobs::set_modes(const struct termios& modes) {
  if (terminal_ < 0) return;
  while (::tcsetattr(terminal_, TCSANOW, &modes) != 0 && errno == EINTR) {
  }
}

void SystemJobs::send(pid_t target, int signal) { ::kill(target, signal); }

bool SystemJobs::wait_stopped(pid_t process) {
  for (;;) {
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(process), &info, WSTOPPED | WEXITED | WNOWAIT) != 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (info.si_code != CLD_STOPPED && info.si_code != CLD_TRAPPED) return false;
    // The stop is taken here, so that the wait for the interpreter does not
    // see it again.
    int status = 0;
    ::waitpid(process, &status, WUNTRACED | WNOHANG);
    return true;
  }
}

void SystemJobs::stop_job(int signal, bool whole_group) {
  // The signal's default action (a stop), let through on this thread, for
  // this once: it comes before kill returns, and kill returns once we are
  // continued.
  struct sigaction defaults {};
  sigemptyset(&defaults.sa_mask);
  defaults.sa_handler = SIG_DFL;
  struct sigaction kept {};
  ::sigaction(signal, &defaults, &kept);
  sigset_t just;
  sigemptyset(&just);
  sigaddset(&just, signal);
  sigset_t before;
  ::pthread_sigmask(SIG_UNBLOCK, &just, &before);
  ::kill(whole_group ? 0 : ::getpid(), signal);
  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
  ::sigaction(signal, &kept, nullptr);
}

bool SystemJobs::ending() { return termination_requested(); }

}  // namespace console
