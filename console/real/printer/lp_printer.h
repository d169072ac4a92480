#pragma once
// console/real/printer/: the printer through lp (this header) and its jobs.
//
// Printer echo through the system's `lp` command: one print job per open().
// Nothing here blocks the program: text goes to a backlog that is handed to
// lp as fast as it reads, a closed job is delivered by a thread of its own,
// and the end of the program waits for lp only as long as it is told to.
//
// What an lp that stops can pile up is bounded: a few closed jobs at once
// (a new job is refused while that many are still under way), each with a
// bounded backlog (LpJob::kept_limit). At the end, the jobs still under way
// after the wait are ended.

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/platform.h"
#include "console/real/printer/lp_job.h"

namespace console {

class LpPrinter : public Printer {
 public:
  // How many closed jobs may still be under way when a new one is asked for.
  static constexpr std::size_t closing_limit = 4;
  // How long an lp that was sent SIGTERM has before SIGKILL, and then
  // before it is given up (left to the system).
  struct Graces {
    std::chrono::milliseconds termination{500};
    std::chrono::milliseconds kill{500};
  };

  // The thread that hands a closed job the rest of its text comes from
  // `start`. The graces of the real program, or shorter ones of a test.
  explicit LpPrinter(base::WorkerStarter start = base::start_worker);
  LpPrinter(base::WorkerStarter start, Graces graces);
  // Ends every job still under way (finish() first for their outcome).
  ~LpPrinter() override;
  LpPrinter(const LpPrinter&) = delete;
  LpPrinter& operator=(const LpPrinter&) = delete;

  // Starts `lp` (see LpJob::start); nothing to say at once while a job is
  // open. A new job is refused while closing_limit closed jobs are still
  // under way.
  std::optional<std::string> open() override;
  void write(std::string_view text) override;
  // Hands lp what its pipe takes now. Returns the reason when the job has
  // failed (lp ended early, or stopped reading), once.
  std::optional<std::string> flush() override;
  std::size_t backlog() const override;
  void wait_writable(std::chrono::milliseconds timeout) override;
  // Readable while the open job's lp has ended, or its pipe takes more of
  // a backlog: then flush() has something to do.
  std::optional<int> attention_descriptor() const override {
    if (attention_ < 0) return std::nullopt;
    return attention_;
  }
  // The job goes to a thread that delivers the rest of its backlog, ends
  // lp's input and reaps lp.
  void close() override;
  // The first failure of a closed job not told yet (by flush() or here).
  std::optional<std::string> closed_job_failure() override;
  // Closes the open job and waits, at most `limit` and not past a
  // termination signal, for every job to end; then ends (SIGTERM, later
  // SIGKILL) the jobs still under way and reaps them. The messages: each
  // failed job's reason, the number of jobs ended, and the number of bytes
  // never handed to lp.
  std::vector<std::string> finish(std::chrono::milliseconds limit) override;

 private:
  struct Closing;
  // Takes in the closed jobs that have ended; with `give_up`, all of them,
  // ending those still under way.
  void collect(bool give_up);
  // Brings what attention_ watches in line with the open job.
  void watch_open_job();

  base::WorkerStarter start_;
  Graces graces_;
  std::unique_ptr<LpJob> current_;
  bool failure_told_ = false;
  std::vector<std::unique_ptr<Closing>> closing_;
  // Outcomes of the jobs already collected, and the failures among them
  // that closed_job_failure has still to tell.
  std::vector<std::string> failures_;
  std::vector<std::string> untold_;
  // Made readable (an eventfd watched by attention_; -1 without one) when
  // a closing thread has ended its job; read again by closed_job_failure
  // once a job has been closed.
  int ended_ = -1;
  bool any_closed_ = false;
  std::size_t undelivered_ = 0;
  std::size_t jobs_ended_ = 0;

  // An epoll descriptor over the open job's pipe and end (-1 without one).
  int attention_ = -1;
  struct Watched {
    const LpJob* job = nullptr;
    int exit = -1, pipe = -1;
  } watched_;
};

}  // namespace console
