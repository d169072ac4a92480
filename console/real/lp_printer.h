#pragma once
// Printer echo through the system's `lp` command: one print job per open().
// Nothing here blocks the program: text goes to a backlog that is handed to
// lp as fast as it reads, a closed job is delivered by a thread of its own,
// and the end of the program waits for lp only as long as it is told to.

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/platform.h"
#include "console/real/lp_job.h"

namespace console {

class LpPrinter : public Printer {
 public:
  LpPrinter();
  // Gives up at once on every job still under way (finish() first for
  // their outcome).
  ~LpPrinter() override;
  LpPrinter(const LpPrinter&) = delete;
  LpPrinter& operator=(const LpPrinter&) = delete;

  // Starts `lp` (see LpJob::start); true at once while a job is open.
  bool open(std::string& why) override;
  void write(std::string_view text) override;
  // Hands lp what its pipe takes now. Returns the reason when the job has
  // failed (lp ended early, or stopped reading), once.
  std::optional<std::string> flush() override;
  std::size_t backlog() const override;
  void wait_writable(std::chrono::milliseconds timeout) override;
  // The job goes to a thread that delivers the rest of its backlog, ends
  // lp's input and reaps lp.
  void close() override;
  // Closes the open job and waits, at most `limit` and not past a
  // termination signal, for every job to end. The messages: each failed
  // job's reason, and the number of bytes never handed to lp.
  std::vector<std::string> finish(std::chrono::milliseconds limit) override;

 private:
  struct Closing;
  void collect(bool give_up);

  std::unique_ptr<LpJob> current_;
  bool failure_told_ = false;
  std::vector<std::unique_ptr<Closing>> closing_;
  // Outcomes of the jobs already collected.
  std::vector<std::string> failures_;
  std::size_t undelivered_ = 0;
};

}  // namespace console
