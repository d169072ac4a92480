#pragma once
// One print job: an `lp` process, the pipe to its standard input and the
// backlog of text that lp has not taken yet. Nothing here blocks: the pipe
// is non-blocking, lp is reaped without waiting, and a caller that wants to
// wait does so with wait_writable() and a time limit of its own.
//
// A job is used by one thread at a time (the program while echo is on, a
// closing thread after that).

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

  // Adds text to the backlog (dropped once the job has failed).
  void append(std::string_view text);
  // Writes what the pipe takes now. False once the job has failed.
  bool push();
  // Waits at most `timeout` until the pipe can take more (or lp is gone).
  void wait_writable(std::chrono::milliseconds timeout) const;
  // Bytes appended that lp has not been handed yet.
  std::size_t backlog() const { return buffer_.size() - sent_; }

  // No more text: closes the pipe, so that lp sees the end of its input.
  void end_input();
  // Looks whether lp has ended, without waiting; true once it has. An
  // unsuccessful end, or an end before the input was complete, makes the
  // job failed.
  bool reap();

  bool failed() const { return failure_.has_value(); }
  const std::optional<std::string>& failure() const { return failure_; }

 private:
  LpJob(pid_t child, int pipe, int capture) : child_(child), pipe_(pipe), capture_(capture) {}
  void fail(std::string reason);
  std::string reason_from(int wait_status, bool ended_early) const;
  std::string captured_output() const;

  pid_t child_ = -1;  // -1 once reaped
  int pipe_ = -1;     // write end, to lp's standard input; -1 once closed
  int capture_ = -1;  // lp's standard output and error
  std::string buffer_;
  std::size_t sent_ = 0;  // the front of buffer_ that lp has been handed
  std::optional<std::string> failure_;
};

}  // namespace console
