#pragma once
// One print job: an `lp` process, the pipe to its standard input and the
// backlog of text that lp has not taken yet. Nothing here blocks: the pipe
// is non-blocking, lp is reaped without waiting, and a caller that wants to
// wait does so with wait() and a time limit of its own.
//
// A job is used by one thread at a time (the program while echo is on, a
// closing thread after that). SIGPIPE must be ignored (the programs' signal
// handlers do that), so that an lp which stops reading shows up as EPIPE.

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace console {

class LpJob {
 public:
  // Starts lp (found on PATH, no arguments: PRINTER or LPDEST choose the
  // queue); its output and error output are kept for the reason of a
  // failure. Null, with the reason, when lp cannot be started.
  static std::unique_ptr<LpJob> start(std::string& why);
  ~LpJob();
  LpJob(const LpJob&) = delete;
  LpJob& operator=(const LpJob&) = delete;

  // The most of the echo a job keeps for lp: text beyond it is dropped and
  // counted (a bound that only a printer stalled for good reaches).
  static constexpr std::size_t kept_limit = std::size_t{4} << 20;

  // Adds text to the backlog (dropped once the job has failed, or when the
  // backlog would grow beyond kept_limit).
  void append(std::string_view text);
  // Writes what the pipe takes now. False once the job has failed.
  bool push();
  // Waits at most `timeout` (negative: without end) until the pipe can take
  // more of the backlog, lp ends, or `stop` becomes readable (-1: none).
  void wait(std::chrono::milliseconds timeout, int stop = -1) const;
  // Bytes appended that lp has not been handed yet.
  std::size_t backlog() const { return buffer_.size() - sent_; }
  // Bytes of text that append() dropped at the bound.
  std::size_t dropped() const { return dropped_; }
  // The write end of the pipe to lp (-1 once closed), and a descriptor that
  // becomes readable once lp has ended (-1 where the system has none).
  int pipe_descriptor() const { return pipe_; }
  int exit_descriptor() const { return exit_fd_; }

  // No more text: closes the pipe, so that lp sees the end of its input.
  void end_input();
  // Looks whether lp has ended, without waiting; true once it has. An
  // unsuccessful end, or an end before the input was complete, makes the
  // job failed (unless terminate() ended it).
  bool reap();
  bool running() const { return child_ >= 0; }
  // Gives up on the job: SIGTERM to lp and what it started, then the end of
  // its input. reap() tells when it has gone; kill() is the last resort.
  void terminate();
  void kill();

  bool failed() const { return failure_.has_value(); }
  const std::optional<std::string>& failure() const { return failure_; }

 private:
  LpJob(pid_t child, int pipe, int capture, int exit_fd)
      : child_(child), pipe_(pipe), capture_(capture), exit_fd_(exit_fd) {}
  void fail(std::string reason);
  std::string reason_from(int wait_status, bool ended_early) const;
  std::string captured_output() const;

  void signal_lp(int signal) const;

  pid_t child_ = -1;  // -1 once reaped
  int pipe_ = -1;     // write end, to lp's standard input; -1 once closed
  int capture_ = -1;  // lp's standard output and error
  int exit_fd_ = -1;  // a pidfd of lp
  bool terminated_ = false;
  std::string buffer_;
  std::size_t sent_ = 0;  // the front of buffer_ that lp has been handed
  std::size_t dropped_ = 0;
  std::optional<std::string> failure_;
};

}  // namespace console
