// Printer echo through lp, with stand-in lp programs on PATH.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "console/real/lp_printer.h"
#include "real_test_support.h"

namespace console {
namespace {

using testing_real::ScopedVariable;
using testing_real::ScratchDirectory;

class LpPrinterTest : public ::testing::Test {
 protected:
  // PATH: the scratch directory first, then the system (for cat and sh).
  LpPrinterTest() : path_("PATH", dir_.path().string() + ":/usr/bin:/bin") {}

  void lp(const std::string& body) { dir_.script("lp", body); }

  ScratchDirectory dir_;
  ScopedVariable path_;
};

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
  EXPECT_EQ(printer.close(), std::nullopt);
  EXPECT_EQ(dir_.read("printed"), " 1  2  3  4  5  6\n\xe2\x95\x94\xe2\x95\x90\nnot flushed yet");
  EXPECT_EQ(dir_.read("arguments"), "0\n");

  // A second job starts a new lp.
  ASSERT_TRUE(printer.open(why)) << why;
  printer.write("second job\n");
  EXPECT_EQ(printer.close(), std::nullopt);
  EXPECT_EQ(dir_.read("printed"), "second job\n");
}

TEST_F(LpPrinterTest, NoLpOnPathIsAClearReason) {
  ScopedVariable empty_path("PATH", dir_.path().string());
  LpPrinter printer;
  std::string why;
  EXPECT_FALSE(printer.open(why));
  EXPECT_EQ(why, "lp not found");
  EXPECT_EQ(printer.close(), std::nullopt);
}

TEST_F(LpPrinterTest, FailingLpGivesItsErrorOutputOrStatus) {
  struct Case {
    const char* body;
    const char* reason;
  };
  const Case cases[] = {
      {"cat > /dev/null\necho '  lp: Error - no default destination available.\n' >&2\nexit 1",
       "lp: Error - no default destination available."},
      {"cat > /dev/null\nexit 4", "lp failed (exit status 4)"},
  };
  for (const Case& c : cases) {
    lp(c.body);
    LpPrinter printer;
    std::string why;
    ASSERT_TRUE(printer.open(why)) << why;
    printer.write("a line\n");
    EXPECT_EQ(printer.flush(), std::nullopt);
    EXPECT_EQ(printer.close(), std::optional<std::string>(c.reason)) << c.body;
  }
}

// lp that ends before the job is done: a flush notices (by its exit or by the
// broken pipe) and gives the reason once; the program is not killed by
// SIGPIPE.
TEST_F(LpPrinterTest, LpEndingEarlyIsNoticedAtFlush) {
  lp("echo 'lp: printer is on fire' >&2\nexit 1");
  LpPrinter printer;
  std::string why;
  ASSERT_TRUE(printer.open(why)) << why;
  std::optional<std::string> failure;
  for (int attempt = 0; attempt < 2000 && !failure; ++attempt) {
    printer.write("a line that nobody reads\n");
    failure = printer.flush();
    if (!failure) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(failure, std::optional<std::string>("lp: printer is on fire"));
  EXPECT_EQ(printer.flush(), std::nullopt);
  EXPECT_EQ(printer.close(), std::nullopt);
}

}  // namespace
}  // namespace console
