#pragma once
// Printer echo through the system's `lp` command: one print job per open().

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

#include "console/platform.h"

namespace console {

class LpPrinter : public Printer {
 public:
  LpPrinter() = default;
  ~LpPrinter() override;
  LpPrinter(const LpPrinter&) = delete;
  LpPrinter& operator=(const LpPrinter&) = delete;

  // Starts `lp` (found on PATH, no arguments: PRINTER or LPDEST choose the
  // queue) with a pipe to its standard input; its output and error output
  // are kept for the reason of a failure, never shown on the terminal.
  bool open(std::string& why) override;
  void write(std::string_view text) override;
  // Sends what was written to lp. Returns the reason when the job has
  // failed (lp ended early, or stopped reading); each failure is reported
  // once, by flush() or else by close().
  std::optional<std::string> flush() override;
  // Ends the job and waits for lp; the reason when it failed.
  std::optional<std::string> close() override;

 private:
  void fail(std::string reason);
  std::optional<std::string> take_failure();
  std::string reason_from(int wait_status, bool ended_early) const;
  std::string captured_output() const;
  void release();

  pid_t child_ = -1;
  int pipe_ = -1;     // write end, to lp's standard input
  int capture_ = -1;  // lp's standard output and error
  std::string pending_;
  std::optional<std::string> failure_;
  bool failure_reported_ = false;
};

}  // namespace console
