#include "console/real/printer/lp_printer.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <system_error>
#include <thread>

#include "base/worker_thread.h"
#include "console/real/process/signals.h"

namespace console {
namespace {

using namespace std::chrono_literals;

// How often the end of the program looks whether the jobs have ended.
constexpr auto end_look_step = 10ms;
// A closing thread without a stop descriptor looks at its stop flag this often.
constexpr auto stop_look_step = 20ms;
constexpr std::chrono::milliseconds without_end{-1};

std::string counted(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Adds one to an eventfd, which makes it readable.
void signal_event(int fd) {
  if (fd < 0) return;
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = ::write(fd, &one, sizeof one);
}

}  // namespace

struct LpPrinter::Closing {
  Closing(std::unique_ptr<LpJob> closed, int ended_fd, bool failure_told)
      : job(std::move(closed)),
        stop_fd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
        ended_fd(ended_fd),
        told(failure_told) {}
  ~Closing() {
    if (stop_fd >= 0) ::close(stop_fd);
  }

  // Tells the thread to give up, and waits until it has.
  void stop() {
    stop_flag.store(true);
    signal_event(stop_fd);
    if (thread.joinable()) thread.join();
  }

  // The rest of the backlog, then the end of lp's input, then lp's exit
  // status; each step gives way to a stop. The waits take no processor.
  void deliver() {
    const auto step = stop_fd >= 0 ? without_end : std::chrono::milliseconds(stop_look_step);
    while (!stop_flag.load() && job->push() && job->backlog() > 0) job->wait(step, stop_fd);
    if (!stop_flag.load() && !job->failed()) job->end_input();
    while (!stop_flag.load() && !job->reap()) job->wait(step, stop_fd);
    done.store(true);
    signal_event(ended_fd);
  }

  // True once the job has ended (without a thread: once lp has).
  bool ended() {
    if (!thread.joinable() && !done.load() && job->reap()) done.store(true);
    return done.load();
  }

  std::unique_ptr<LpJob> job;
  int stop_fd;
  int ended_fd;  // told when the job has ended
  bool told;     // its failure was told while it was open
  std::atomic<bool> stop_flag{false};
  std::atomic<bool> done{false};
  std::thread thread;
  bool given_up = false;  // ended by the printer, not by lp
};

LpPrinter::LpPrinter(base::WorkerStarter start) : LpPrinter(std::move(start), Graces{}) {}

LpPrinter::LpPrinter(base::WorkerStarter start, Graces graces)
    : start_(std::move(start)),
      graces_(graces),
      ended_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      attention_(::epoll_create1(EPOLL_CLOEXEC)) {
  if (attention_ >= 0 && ended_ >= 0) {
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = ended_;
    ::epoll_ctl(attention_, EPOLL_CTL_ADD, ended_, &event);
  }
}

LpPrinter::~LpPrinter() {
  close();
  collect(true);
  if (attention_ >= 0) ::close(attention_);
  if (ended_ >= 0) ::close(ended_);
}

std::optional<std::string> LpPrinter::open() {
  if (current_ && !current_->failed()) return std::nullopt;
  close();  // a failed job; and the closed jobs that have ended are taken in
  if (closing_.size() >= closing_limit) {
    return "lp is still busy with " + counted(closing_.size(), "earlier print job", "earlier print jobs");
  }
  std::string why;
  current_ = LpJob::start(why);
  failure_told_ = false;
  watch_open_job();
  if (!current_) return why;
  return std::nullopt;
}

void LpPrinter::write(std::string_view text) {
  if (current_) current_->append(text);
}

std::optional<std::string> LpPrinter::flush() {
  if (!current_) return std::nullopt;
  if (!current_->failed()) current_->push();
  watch_open_job();
  if (current_->failed() && !failure_told_) {
    failure_told_ = true;
    return current_->failure();
  }
  return std::nullopt;
}

std::size_t LpPrinter::backlog() const { return current_ ? current_->backlog() : 0; }

void LpPrinter::wait_writable(std::chrono::milliseconds timeout) {
  if (current_ && !current_->failed()) current_->wait(timeout);
}

void LpPrinter::close() {
  collect(false);
  if (!current_) return;
  auto closing = std::make_unique<Closing>(std::move(current_), ended_, failure_told_);
  any_closed_ = true;
  watch_open_job();
  try {
    Closing& job = *closing;
    closing->thread = start_([&job] { job.deliver(); });
  } catch (const std::system_error&) {
    // No thread: lp gets what it has taken so far, and the rest counts as
    // not delivered.
    closing->job->end_input();
  }
  closing_.push_back(std::move(closing));
}

void LpPrinter::collect(bool give_up) {
  std::vector<std::unique_ptr<Closing>> going_on;
  std::vector<std::unique_ptr<Closing>> ending;
  for (auto& closing : closing_) {
    if (closing->ended()) {
      ending.push_back(std::move(closing));
    } else if (give_up) {
      closing->stop();
      closing->job->terminate();
      closing->given_up = true;
      ending.push_back(std::move(closing));
    } else {
      going_on.push_back(std::move(closing));
    }
  }
  closing_ = std::move(going_on);

  // The jobs given up on: SIGTERM went to all of them at once; those still
  // there after its grace get SIGKILL, and those still there after the
  // grace of that are left to the system.
  const auto all_gone = [&ending] {
    bool gone = true;
    for (auto& closing : ending) gone = closing->job->reap() && gone;
    return gone;
  };
  for (int round = 0; round < 2 && !all_gone(); ++round) {
    const auto deadline = std::chrono::steady_clock::now() + (round == 0 ? graces_.termination : graces_.kill);
    while (std::chrono::steady_clock::now() < deadline && !all_gone()) std::this_thread::sleep_for(end_look_step);
    if (round == 0) {
      for (auto& closing : ending) closing->job->kill();
    }
  }

  for (auto& closing : ending) {
    closing->stop();
    const LpJob& job = *closing->job;
    if (job.failed()) {
      failures_.push_back(*job.failure());
      if (!closing->told) untold_.push_back(*job.failure());
      continue;
    }
    undelivered_ += job.backlog() + job.dropped();
    if (closing->given_up) ++jobs_ended_;
  }
}

std::optional<std::string> LpPrinter::closed_job_failure() {
  if (!any_closed_) return std::nullopt;
  if (ended_ >= 0) {
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t got = ::read(ended_, &count, sizeof count);  // readable no more
  }
  collect(false);
  if (untold_.empty()) return std::nullopt;
  std::string failure = std::move(untold_.front());
  untold_.erase(untold_.begin());
  return failure;
}

void LpPrinter::watch_open_job() {
  if (attention_ < 0) return;
  const bool live = current_ && !current_->failed();
  const int exit = live && current_->running() ? current_->exit_descriptor() : -1;
  const int pipe = live && current_->backlog() > 0 ? current_->pipe_descriptor() : -1;
  const LpJob* job = live ? current_.get() : nullptr;
  const auto change = [this](int& watched, int wanted, bool same_job, std::uint32_t events) {
    if (same_job && watched == wanted) return;
    // A descriptor already closed has left the set by itself.
    if (watched >= 0) ::epoll_ctl(attention_, EPOLL_CTL_DEL, watched, nullptr);
    watched = -1;
    if (wanted < 0) return;
    epoll_event event{};
    event.events = events;
    event.data.fd = wanted;
    if (::epoll_ctl(attention_, EPOLL_CTL_ADD, wanted, &event) == 0) watched = wanted;
  };
  const bool same_job = job == watched_.job;
  change(watched_.exit, exit, same_job, EPOLLIN);
  change(watched_.pipe, pipe, same_job, EPOLLOUT);
  watched_.job = job;
}

std::vector<std::string> LpPrinter::finish(std::chrono::milliseconds limit) {
  close();
  const auto deadline = std::chrono::steady_clock::now() + limit;
  const auto all_ended = [this] {
    for (const auto& closing : closing_)
      if (!closing->ended()) return false;
    return true;
  };
  while (!all_ended() && std::chrono::steady_clock::now() < deadline && !termination_requested()) {
    std::this_thread::sleep_for(end_look_step);
  }
  collect(true);

  std::vector<std::string> messages = std::move(failures_);
  failures_.clear();
  if (jobs_ended_ > 0) {
    messages.push_back(counted(jobs_ended_, "print job", "print jobs") + " that lp had not finished " +
                       (jobs_ended_ == 1 ? "was" : "were") + " ended");
  }
  if (undelivered_ > 0) {
    messages.push_back(counted(undelivered_, "byte", "bytes") + " of the echo " + (undelivered_ == 1 ? "was" : "were") +
                       " not delivered to lp");
  }
  undelivered_ = 0;
  jobs_ended_ = 0;
  untold_.clear();
  return messages;
}

}  // namespace console
