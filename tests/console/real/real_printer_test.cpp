// Printer echo through lp, with stand-in lp programs on PATH.

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "console/real/io/input_wait.h"
#include "console/real/printer/lp_printer.h"
#include "console/real/process/signals.h"
#include "testkit/blocked_call.h"
#include "testkit/child_status.h"
#include "testkit/gate.h"
#include "testkit/process_stat.h"
#include "testkit/scoped_settings.h"
#include "testkit/scratch_directory.h"
#include "testkit/wait_until.h"

namespace console {
namespace {

using namespace std::chrono_literals;
using testkit::Gate;
using testkit::IgnoreBrokenPipes;
using testkit::ScopedVariable;
using testkit::ScratchDirectory;
using testkit::StandardInputFrom;
using testkit::wait_until;
using Messages = std::vector<std::string>;

// The end's wait for lp where the test waits for the jobs to end: so long
// that only a hung test reaches it.
constexpr std::chrono::milliseconds until_done = testkit::hang_limit;
// Where the test gives up on lp at once: its SIGTERM and SIGKILL take
// their effect without the real program's half second each.
constexpr LpPrinter::Graces short_graces{10ms, LpPrinter::Graces{}.kill};

class LpPrinterTest : public ::testing::Test {
 protected:
  // PATH: the scratch directory first, then the system (for cat and sh).
  LpPrinterTest() : path_("PATH", dir_.path().string() + ":/usr/bin:/bin") {}

  // Ends the stand-in lp programs that wrote their process id to "lp.pid".
  ~LpPrinterTest() override {
    std::ifstream pids(dir_ / "lp.pid");
    for (pid_t pid; pids >> pid;) ::kill(pid, SIGKILL);
  }

  void lp(const std::string& body) { dir_.script("lp", body); }
  // Shell code that notes the stand-in's process id.
  std::string note_pid() const { return "echo $$ >> '" + (dir_ / "lp.pid").string() + "'\n"; }
  // An lp that never reads its input, nor ends.
  void stalled_lp() { lp(note_pid() + "exec sleep 30"); }
  // The stand-in lp processes started so far.
  std::vector<pid_t> lp_pids() const {
    std::vector<pid_t> pids;
    std::ifstream in(dir_ / "lp.pid");
    for (pid_t pid; in >> pid;) pids.push_back(pid);
    return pids;
  }

  // The printer's writes to an lp that has stopped reading fail with EPIPE.
  IgnoreBrokenPipes broken_pipes_;
  ScratchDirectory dir_;
  ScopedVariable path_;
};

// How many of the processes are still there, running or as zombies.
std::size_t living(const std::vector<pid_t>& pids) {
  std::size_t count = 0;
  for (pid_t pid : pids) count += std::filesystem::exists("/proc/" + std::to_string(pid)) ? 1 : 0;
  return count;
}

// The threads of this process. A thread started and joined first lets a
// sanitizer's runtime start the helper thread it keeps from the first
// thread on, so that only our own threads change the count.
int thread_count() {
  static const bool helpers_started = [] {
    std::thread([] {}).join();
    return true;
  }();
  (void)helpers_started;
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("Threads:", 0) == 0) return std::stoi(line.substr(8));
  }
  return -1;
}

// Whether the descriptor is readable now, or becomes so within `timeout`.
bool readable(int fd, std::chrono::milliseconds timeout) {
  pollfd wait{fd, POLLIN, 0};
  return ::poll(&wait, 1, static_cast<int>(timeout.count())) == 1 && (wait.revents & POLLIN);
}

// Lines of text, numbered so that a lost or doubled piece shows.
std::string numbered_line(int n) { return std::to_string(n) + "  " + std::string(40, 'x') + "\n"; }

TEST_F(LpPrinterTest, TextReachesLpWhichGetsNoArguments) {
  lp("echo \"$#\" > '" + (dir_ / "arguments").string() +
     "'\n"
     "echo \"request id is desk-7 (1 file(s))\"\n"
     "cat > '" +
     (dir_ / "printed").string() + "'");
  LpPrinter printer;
  ASSERT_EQ(printer.open(), std::nullopt);
  printer.write(" 1  2  3  4  5  6\n");
  EXPECT_EQ(printer.flush(), std::nullopt);
  printer.write("\xe2\x95\x94\xe2\x95\x90\n");  // UTF-8 passes unchanged
  printer.write("not flushed yet");
  printer.close();
  EXPECT_EQ(printer.finish(until_done), Messages{});
  EXPECT_EQ(dir_.read("printed"), " 1  2  3  4  5  6\n\xe2\x95\x94\xe2\x95\x90\nnot flushed yet");
  EXPECT_EQ(dir_.read("arguments"), "0\n");

  // A second job starts a new lp.
  ASSERT_EQ(printer.open(), std::nullopt);
  printer.write("second job\n");
  EXPECT_EQ(printer.finish(until_done), Messages{});
  EXPECT_EQ(dir_.read("printed"), "second job\n");
}

TEST_F(LpPrinterTest, NoLpOnPathIsAClearReason) {
  ScopedVariable empty_path("PATH", dir_.path().string());
  LpPrinter printer;
  EXPECT_EQ(printer.open(), std::optional<std::string>("lp not found"));
  printer.close();
  EXPECT_EQ(printer.finish(1s), Messages{});
}

// A job that lp rejects once it has read it all: the reason is told at the
// end, one message per job.
TEST_F(LpPrinterTest, JobsThatLpRejectsAreToldAtTheEnd) {
  struct Case {
    const char* body;
    const char* reason;
  };
  const Case cases[] = {
      {"cat > /dev/null\necho '  lp: Error - no default destination available.\n' >&2\nexit 1",
       "lp: Error - no default destination available."},
      {"cat > /dev/null\necho 'lp: The printer or class does not exist.' >&2\nexit 1",
       "lp: The printer or class does not exist."},
      {"cat > /dev/null\nexit 4", "lp failed (exit status 4)"},
      {"cat > /dev/null\nkill -9 $$", "lp was ended by signal 9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    lp(c.body);
    LpPrinter printer;
    ASSERT_EQ(printer.open(), std::nullopt);
    printer.write("a line\n");
    EXPECT_EQ(printer.flush(), std::nullopt);
    printer.close();
    ASSERT_EQ(printer.open(), std::nullopt);  // a second job while the first is ending
    printer.write("another line\n");
    EXPECT_EQ(printer.finish(until_done), (Messages{c.reason, c.reason}));
  }
}

// lp that ends before the job is done: a flush notices (by its exit or by the
// broken pipe) and gives the reason once; the program is not killed by
// SIGPIPE. The end tells it again, for a user who missed the note.
TEST_F(LpPrinterTest, LpEndingEarlyIsNoticedAtFlush) {
  lp("echo 'lp: printer is on fire' >&2\nexit 1");
  LpPrinter printer;
  ASSERT_EQ(printer.open(), std::nullopt);
  // Until a flush sees it, each after a wait for what the printer's
  // descriptor tells (lp's end among it).
  std::optional<std::string> failure;
  for (int attempt = 0; attempt < 1000 && !failure; ++attempt) {
    printer.write("a line that nobody reads\n");
    failure = printer.flush();
    if (!failure) readable(*printer.attention_descriptor(), until_done);
  }
  EXPECT_EQ(failure, std::optional<std::string>("lp: printer is on fire"));
  EXPECT_EQ(printer.flush(), std::nullopt);
  EXPECT_EQ(printer.backlog(), 0u);
  printer.close();
  EXPECT_EQ(printer.finish(until_done), Messages{"lp: printer is on fire"});
}

// An lp that never reads: writing and flushing go on (the text stays in the
// backlog), a wait for the pipe comes back, closing hands the job over, and
// the end gives up after its limit, ends lp and counts what lp never got.
TEST_F(LpPrinterTest, AStalledLpNeverBlocksAndTheEndCountsWhatItMissed) {
  stalled_lp();
  LpPrinter printer(base::start_worker, short_graces);
  ASSERT_EQ(printer.open(), std::nullopt);
  std::size_t total = 0;
  for (int n = 0; total < (std::size_t{2} << 20); ++n) {
    const std::string line = numbered_line(n);
    printer.write(line);
    total += line.size();
    ASSERT_EQ(printer.flush(), std::nullopt);
  }
  // The pipe holds a little of it (64 KiB on Linux, never a megabyte).
  const std::size_t backlog = printer.backlog();
  EXPECT_GT(backlog, total - (std::size_t{1} << 20));
  printer.wait_writable(20ms);
  EXPECT_EQ(printer.flush(), std::nullopt);
  EXPECT_EQ(printer.backlog(), backlog);

  printer.close();
  EXPECT_EQ(printer.backlog(), 0u);  // no job open any more
  EXPECT_EQ(printer.finish(100ms), (Messages{"1 print job that lp had not finished was ended",
                                             std::to_string(backlog) + " bytes of the echo were not delivered to lp"}));
  EXPECT_EQ(living(lp_pids()), 0u);
}

// A termination signal ends the end's wait for lp, however long it was to
// be: the job still under way is ended and told. In a process of its own,
// whose signal handlers keep the flag for good; the signal comes once that
// process waits in finish().
TEST_F(LpPrinterTest, ATerminationSignalEndsTheEndsWait) {
  stalled_lp();
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    install_signal_handlers();
    LpPrinter printer(base::start_worker, short_graces);
    bool ok = !printer.open();
    printer.write("a line\n");
    ok = ok && !printer.flush();
    const Messages messages = printer.finish(std::chrono::hours(24));
    ok = ok && termination_signal() == SIGTERM && !messages.empty() &&
         messages[0] == "1 print job that lp had not finished was ended";
    ::_exit(ok ? 0 : 1);
  }
  const bool waiting = wait_until([&] {
    return testkit::blocked_in(child, {SYS_clock_nanosleep, SYS_nanosleep}, child);
  });
  EXPECT_TRUE(waiting);
  ::kill(child, SIGTERM);
  const auto status = testkit::child_status(child);
  EXPECT_TRUE(status) << "the end still waits for lp";
  EXPECT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "status " << status.value_or(-1);
  EXPECT_TRUE(wait_until([&] { return living(lp_pids()) == 0; }));
}

// Jobs that lp never finishes do not pile up: while closing_limit of them
// are under way, a new one is refused with the reason, so that the lp
// processes and the threads that deliver to them stay few. The end ends them
// all, also an lp that ignores SIGTERM and one that started a program of
// its own, and reaps them: none is left, not even as a zombie.
TEST_F(LpPrinterTest, JobsThatLpNeverFinishesAreBoundedAndEndedAtTheEnd) {
  struct Case {
    const char* name;
    std::string body;
  };
  const std::string grandchild_pids = (dir_ / "child.pid").string();
  const Case cases[] = {
      {"never reads", note_pid() + "exec sleep 30"},
      {"reads, never ends", note_pid() + "cat > /dev/null\nexec sleep 30"},
      {"ignores SIGTERM", note_pid() + "trap '' TERM\nexec sleep 30"},
      {"waits for a program it started", note_pid() + "sleep 30 &\necho $! >> '" + grandchild_pids + "'\nwait"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(dir_ / "lp.pid");
    lp(c.body);
    const int threads_before = thread_count();
    LpPrinter printer(base::start_worker, short_graces);
    std::optional<std::string> refused;
    int started = 0;
    for (int cycle = 0; cycle < 20; ++cycle) {
      if ((refused = printer.open())) break;
      ++started;
      printer.write("a line\n");
      ASSERT_EQ(printer.flush(), std::nullopt);
      printer.close();
    }
    EXPECT_EQ(started, static_cast<int>(LpPrinter::closing_limit));
    EXPECT_EQ(refused, std::optional<std::string>("lp is still busy with 4 earlier print jobs"));
    EXPECT_TRUE(printer.open());  // still refused
    EXPECT_TRUE(wait_until([&] { return lp_pids().size() >= LpPrinter::closing_limit; }));
    EXPECT_EQ(living(lp_pids()), LpPrinter::closing_limit);
    EXPECT_LE(thread_count(), threads_before + static_cast<int>(LpPrinter::closing_limit));

    const Messages messages = printer.finish(100ms);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages[0], "4 print jobs that lp had not finished were ended");
    EXPECT_EQ(living(lp_pids()), 0u);
    // A joined thread leaves the count a moment after the join.
    EXPECT_TRUE(wait_until([&] { return thread_count() == threads_before; })) << thread_count();
  }
  // What the last lp started goes too (it got the signal with lp; a zombie
  // only until its new parent takes it).
  const auto gone = [](pid_t pid) {
    const char state = testkit::process_state(pid);
    return state == 0 || state == 'Z';
  };
  std::ifstream children(grandchild_pids);
  for (pid_t pid; children >> pid;) {
    EXPECT_TRUE(wait_until([&] { return gone(pid); })) << pid;
  }
}

// The attention descriptor is readable when, and only when, flush() has
// something to do: an lp that failed at once, with no text for it at all,
// shows there without a flush, and is reaped by the flush that tells it; a
// full pipe that lp starts reading shows there, and a drained one does not.
TEST_F(LpPrinterTest, TheAttentionDescriptorShowsWhenFlushHasWork) {
  LpPrinter printer;
  ASSERT_TRUE(printer.attention_descriptor());
  const int attention = *printer.attention_descriptor();

  lp(note_pid() + "echo 'lp: The printer or class does not exist.' >&2\nexit 1");
  ASSERT_EQ(printer.open(), std::nullopt);
  EXPECT_TRUE(readable(attention, until_done));
  EXPECT_EQ(printer.flush(), std::optional<std::string>("lp: The printer or class does not exist."));
  EXPECT_EQ(living(lp_pids()), 0u);  // reaped, no zombie
  EXPECT_FALSE(readable(attention, 0ms));
  // A closed job that has ended shows too, until closed_job_failure looked
  // (its failure was told already).
  printer.close();
  ASSERT_TRUE(readable(attention, until_done));
  EXPECT_EQ(printer.closed_job_failure(), std::nullopt);
  EXPECT_FALSE(readable(attention, 0ms));

  std::filesystem::remove(dir_ / "lp.pid");
  const Gate gate(dir_ / "gate");
  lp(gate.wait_here() + "cat > '" + (dir_ / "printed").string() + "'");
  ASSERT_EQ(printer.open(), std::nullopt);
  EXPECT_FALSE(readable(attention, 0ms));  // nothing to hand over
  const std::string text(std::size_t{1} << 20, 'x');
  printer.write(text);
  ASSERT_EQ(printer.flush(), std::nullopt);
  ASSERT_GT(printer.backlog(), 0u);
  EXPECT_FALSE(readable(attention, 0ms));  // lp does not read yet: the pipe is full
  ASSERT_TRUE(gate.open());
  while (printer.backlog() > 0) {
    ASSERT_TRUE(readable(attention, until_done));
    ASSERT_EQ(printer.flush(), std::nullopt);
  }
  // Once lp has read it all, the pipe could take more; with nothing to
  // hand over that is nothing to do.
  ASSERT_TRUE(wait_until([&] { return dir_.read("printed").size() == text.size(); }));
  EXPECT_FALSE(readable(attention, 0ms));
  printer.close();
  ASSERT_TRUE(readable(attention, until_done));
  EXPECT_EQ(printer.closed_job_failure(), std::nullopt);  // delivered

  // A job that fails once closed (lp reads it all, then ends with an
  // error): the descriptor shows it, and closed_job_failure tells it once.
  lp("cat > /dev/null\necho 'lp: rejected.' >&2\nexit 1");
  ASSERT_EQ(printer.open(), std::nullopt);
  printer.write("a line\n");
  ASSERT_EQ(printer.flush(), std::nullopt);
  printer.close();
  ASSERT_TRUE(readable(attention, until_done));
  EXPECT_EQ(printer.closed_job_failure(), std::optional<std::string>("lp: rejected."));
  EXPECT_EQ(printer.closed_job_failure(), std::nullopt);
  EXPECT_FALSE(readable(attention, 0ms));

  // The end tells the failures again, and nothing of the delivered job.
  EXPECT_EQ(printer.finish(until_done), (Messages{"lp: The printer or class does not exist.", "lp: rejected."}));
  EXPECT_EQ(dir_.read("printed").size(), text.size());
}

// The keyboards' wait watches the attention descriptor beside standard
// input: an lp that fails while the program waits for a key ends the wait,
// so that the console can tell it at once, however long the wait was to be.
TEST_F(LpPrinterTest, AWaitForKeysWakesWhenThePrinterWantsAttention) {
  // Standard input: a pipe that nobody writes to.
  int quiet[2];
  ASSERT_EQ(::pipe(quiet), 0);
  const StandardInputFrom input(quiet[0]);
  ::close(quiet[0]);
  // However the test ends, the pipe's write end is closed.
  const struct CloseWriter {
    int quiet_writer;
    ~CloseWriter() { ::close(quiet_writer); }
  } close_writer{quiet[1]};
  LpPrinter printer;
  InputWatch watch;
  ASSERT_TRUE(printer.attention_descriptor());
  watch.add(*printer.attention_descriptor());
  // lp fails only once this thread waits for keys.
  const Gate gate(dir_ / "gate");
  lp(gate.wait_here() + "exit 1");
  ASSERT_EQ(printer.open(), std::nullopt);
  const long waiting = testkit::thread_id();
  std::thread fail_then([&] {
    EXPECT_TRUE(wait_until([&] { return testkit::blocked_in(waiting, {SYS_ppoll}); }));
    EXPECT_TRUE(gate.open());
  });
  const InputWait woken = wait_for_input(until_done, watch);
  fail_then.join();
  EXPECT_TRUE(woken.attention);
  EXPECT_FALSE(woken.ready);
  EXPECT_EQ(printer.flush(), std::optional<std::string>("lp failed (exit status 1)"));
}

// A job whose lp stalls for good keeps at most a bounded backlog; what it
// could not keep counts as not delivered.
TEST_F(LpPrinterTest, TheBacklogOfAStalledJobIsBounded) {
  stalled_lp();
  LpPrinter printer;
  ASSERT_EQ(printer.open(), std::nullopt);
  const std::string line = numbered_line(0);
  std::size_t total = 0;
  while (total < 3 * LpJob::kept_limit) {
    printer.write(line);
    total += line.size();
  }
  EXPECT_LE(printer.backlog(), LpJob::kept_limit);
  EXPECT_GT(printer.backlog(), LpJob::kept_limit - line.size());
  const Messages messages = printer.finish(0ms);
  ASSERT_EQ(messages.size(), 2u);
  // All of it but what the pipe took (it holds far less than a megabyte).
  const std::size_t undelivered = std::stoul(messages[1]);
  EXPECT_LE(undelivered, total);
  EXPECT_GT(undelivered, total - (std::size_t{1} << 20));
}

// An lp that starts late (once a megabyte waits for it) and reads slowly,
// fed the way the console feeds it (waiting while it is more than a
// megabyte behind), gets every byte, in order, also of what was left when
// the job was closed.
TEST_F(LpPrinterTest, ASlowLpGetsEverythingInOrder) {
  const Gate gate(dir_ / "gate");
  lp(gate.wait_here() + "while IFS= read -r line; do printf '%s\\n' \"$line\"; done > '" + (dir_ / "printed").string() +
     "'");
  LpPrinter printer;
  ASSERT_EQ(printer.open(), std::nullopt);
  std::string sent;
  bool started = false;
  for (int n = 0; sent.size() < (std::size_t{3} << 20); ++n) {
    const std::string line = numbered_line(n);
    printer.write(line);
    sent += line;
    ASSERT_EQ(printer.flush(), std::nullopt);
    while (printer.backlog() > (std::size_t{1} << 20)) {
      if (!started) {
        ASSERT_TRUE(started = gate.open());
      }
      printer.wait_writable(20ms);
      ASSERT_EQ(printer.flush(), std::nullopt);
    }
  }
  EXPECT_TRUE(started);
  // Left for the closed job to deliver.
  const std::string last = numbered_line(-1);
  printer.write(last);
  sent += last;
  EXPECT_GT(printer.backlog(), 0u);
  printer.close();
  EXPECT_EQ(printer.finish(until_done), Messages{});
  EXPECT_EQ(dir_.read("printed"), sent);
}

}  // namespace
}  // namespace console
