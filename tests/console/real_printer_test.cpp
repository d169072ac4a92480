// Printer echo through lp, with stand-in lp programs on PATH.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "console/real/lp_printer.h"
#include "real_test_support.h"

namespace console {
namespace {

using namespace std::chrono_literals;
using testing_real::ScopedVariable;
using testing_real::ScratchDirectory;
using Messages = std::vector<std::string>;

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
  // An lp that never reads its input.
  void stalled_lp() { lp("echo $$ >> '" + (dir_ / "lp.pid").string() + "'\nexec sleep 30"); }

  ScratchDirectory dir_;
  ScopedVariable path_;
};

// Lines of text, numbered so that a lost or doubled piece shows.
std::string numbered_line(int n) { return std::to_string(n) + "  " + std::string(40, 'x') + "\n"; }

TEST_F(LpPrinterTest, TextReachesLpWhichGetsNoArguments) {
  lp("echo \"$#\" > '" + (dir_ / "arguments").string() + "'\n"
     "echo \"request id is desk-7 (1 file(s))\"\n"
     "cat > '" + (dir_ / "printed").string() + "'");
  LpPrinter printer;
  std::string why;
  ASSERT_TRUE(printer.open(why)) << why;
  printer.write(" 1  2  3  4  5  6\n");
  EXPECT_EQ(printer.flush(), std::nullopt);
  printer.write("\xe2\x95\x94\xe2\x95\x90\n");  // UTF-8 passes unchanged
  printer.write("not flushed yet");
  printer.close();
  EXPECT_EQ(printer.finish(10s), Messages{});
  EXPECT_EQ(dir_.read("printed"), " 1  2  3  4  5  6\n\xe2\x95\x94\xe2\x95\x90\nnot flushed yet");
  EXPECT_EQ(dir_.read("arguments"), "0\n");

  // A second job starts a new lp.
  ASSERT_TRUE(printer.open(why)) << why;
  printer.write("second job\n");
  EXPECT_EQ(printer.finish(10s), Messages{});
  EXPECT_EQ(dir_.read("printed"), "second job\n");
}

TEST_F(LpPrinterTest, NoLpOnPathIsAClearReason) {
  ScopedVariable empty_path("PATH", dir_.path().string());
  LpPrinter printer;
  std::string why;
  EXPECT_FALSE(printer.open(why));
  EXPECT_EQ(why, "lp not found");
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
    std::string why;
    ASSERT_TRUE(printer.open(why)) << why;
    printer.write("a line\n");
    EXPECT_EQ(printer.flush(), std::nullopt);
    printer.close();
    ASSERT_TRUE(printer.open(why)) << why;  // a second job while the first is ending
    printer.write("another line\n");
    EXPECT_EQ(printer.finish(10s), (Messages{c.reason, c.reason}));
  }
}

// lp that ends before the job is done: a flush notices (by its exit or by the
// broken pipe) and gives the reason once; the program is not killed by
// SIGPIPE. The end tells it again, for a user who missed the note.
TEST_F(LpPrinterTest, LpEndingEarlyIsNoticedAtFlush) {
  lp("echo 'lp: printer is on fire' >&2\nexit 1");
  LpPrinter printer;
  std::string why;
  ASSERT_TRUE(printer.open(why)) << why;
  std::optional<std::string> failure;
  for (int attempt = 0; attempt < 2000 && !failure; ++attempt) {
    printer.write("a line that nobody reads\n");
    failure = printer.flush();
    if (!failure) std::this_thread::sleep_for(5ms);
  }
  EXPECT_EQ(failure, std::optional<std::string>("lp: printer is on fire"));
  EXPECT_EQ(printer.flush(), std::nullopt);
  EXPECT_EQ(printer.backlog(), 0u);
  printer.close();
  EXPECT_EQ(printer.finish(10s), Messages{"lp: printer is on fire"});
}

// An lp that never reads: writing and flushing go on (the text stays in the
// backlog), a wait for the pipe comes back, closing hands the job over, and
// the end gives up after its limit and counts what lp never got.
TEST_F(LpPrinterTest, AStalledLpNeverBlocksAndTheEndCountsWhatItMissed) {
  stalled_lp();
  LpPrinter printer;
  std::string why;
  ASSERT_TRUE(printer.open(why)) << why;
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
  EXPECT_EQ(printer.finish(100ms),
            Messages{std::to_string(backlog) + " bytes of the echo were not delivered to lp"});
}

// An lp that starts late and reads slowly, fed the way the console feeds it
// (waiting while it is more than a megabyte behind), gets every byte, in
// order, also of what was left when the job was closed.
TEST_F(LpPrinterTest, ASlowLpGetsEverythingInOrder) {
  lp("sleep 0.2\nwhile IFS= read -r line; do printf '%s\\n' \"$line\"; done > '" +
     (dir_ / "printed").string() + "'");
  LpPrinter printer;
  std::string why;
  ASSERT_TRUE(printer.open(why)) << why;
  std::string sent;
  for (int n = 0; sent.size() < (std::size_t{3} << 20); ++n) {
    const std::string line = numbered_line(n);
    printer.write(line);
    sent += line;
    ASSERT_EQ(printer.flush(), std::nullopt);
    while (printer.backlog() > (std::size_t{1} << 20)) {
      printer.wait_writable(20ms);
      ASSERT_EQ(printer.flush(), std::nullopt);
    }
  }
  EXPECT_GT(printer.backlog(), 0u);
  printer.close();
  EXPECT_EQ(printer.finish(60s), Messages{});
  EXPECT_EQ(dir_.read("printed"), sent);
}

}  // namespace
}  // namespace console
