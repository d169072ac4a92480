#include "console/real/lp_printer.h"

#include <atomic>
#include <system_error>
#include <thread>

#include "console/real/signals.h"
#include "console/worker_thread.h"

namespace console {
namespace {

using namespace std::chrono_literals;

// How long a closing thread waits for the pipe or for lp between two looks
// at its stop flag; the end of the program looks as often.
constexpr auto delivery_step = 20ms;

}  // namespace

struct LpPrinter::Closing {
  std::unique_ptr<LpJob> job;
  std::atomic<bool> stop{false};
  std::atomic<bool> done{false};
  std::thread thread;
};

namespace {

// The closing thread: the rest of the backlog, then the end of lp's input,
// then lp's exit status; each step gives way to `stop`.
void deliver(LpJob& job, const std::atomic<bool>& stop, std::atomic<bool>& done) {
  while (!stop.load() && job.push() && job.backlog() > 0) job.wait_writable(delivery_step);
  if (!stop.load() && !job.failed()) job.end_input();
  while (!stop.load() && !job.reap()) std::this_thread::sleep_for(delivery_step);
  done.store(true);
}

// The thread of a closing job; none when the system gives no thread.
std::thread start_delivery(LpJob& job, const std::atomic<bool>& stop, std::atomic<bool>& done) {
  try {
    return start_worker([&job, &stop, &done] { deliver(job, stop, done); });
  } catch (const std::system_error&) {
    return {};
  }
}

}  // namespace

LpPrinter::LpPrinter() = default;

LpPrinter::~LpPrinter() {
  for (auto& closing : closing_) closing->stop.store(true);
  for (auto& closing : closing_) {
    if (closing->thread.joinable()) closing->thread.join();
  }
}

bool LpPrinter::open(std::string& why) {
  if (current_ && !current_->failed()) return true;
  close();
  current_ = LpJob::start(why);
  failure_told_ = false;
  return current_ != nullptr;
}

void LpPrinter::write(std::string_view text) {
  if (current_) current_->append(text);
}

std::optional<std::string> LpPrinter::flush() {
  if (!current_) return std::nullopt;
  if (!current_->failed()) current_->push();
  if (current_->failed() && !failure_told_) {
    failure_told_ = true;
    return current_->failure();
  }
  return std::nullopt;
}

std::size_t LpPrinter::backlog() const { return current_ ? current_->backlog() : 0; }

void LpPrinter::wait_writable(std::chrono::milliseconds timeout) {
  if (current_ && current_->backlog() > 0) current_->wait_writable(timeout);
}

void LpPrinter::close() {
  collect(false);
  if (!current_) return;
  auto closing = std::make_unique<Closing>();
  closing->job = std::move(current_);
  closing->thread = start_delivery(*closing->job, closing->stop, closing->done);
  // Without a thread the job is given up (collected at once, below or later).
  if (!closing->thread.joinable()) closing->done.store(true);
  closing_.push_back(std::move(closing));
}

void LpPrinter::collect(bool give_up) {
  std::vector<std::unique_ptr<Closing>> going_on;
  for (auto& closing : closing_) {
    if (!closing->done.load() && !give_up) {
      going_on.push_back(std::move(closing));
      continue;
    }
    closing->stop.store(true);
    if (closing->thread.joinable()) closing->thread.join();
    const LpJob& job = *closing->job;
    if (job.failed()) {
      failures_.push_back(*job.failure());
    } else {
      undelivered_ += job.backlog();
    }
  }
  closing_ = std::move(going_on);
}

std::vector<std::string> LpPrinter::finish(std::chrono::milliseconds limit) {
  close();
  const auto deadline = std::chrono::steady_clock::now() + limit;
  const auto all_done = [this] {
    for (const auto& closing : closing_)
      if (!closing->done.load()) return false;
    return true;
  };
  while (!all_done() && std::chrono::steady_clock::now() < deadline && !termination_requested()) {
    std::this_thread::sleep_for(delivery_step);
  }
  collect(true);

  std::vector<std::string> messages = std::move(failures_);
  failures_.clear();
  if (undelivered_ > 0) {
    messages.push_back(std::to_string(undelivered_) + (undelivered_ == 1 ? " byte" : " bytes") +
                       " of the echo " + (undelivered_ == 1 ? "was" : "were") + " not delivered to lp");
  }
  undelivered_ = 0;
  return messages;
}

}  // namespace console
