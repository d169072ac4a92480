// The command interpreter of the real platform, with stand-in interpreters.

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/real/plain/plain_input.h"
#include "console/real/plain/shell_feed.h"
#include "console/real/printer/lp_printer.h"
#include "console/real/process/signals.h"
#include "console/real/process/system_shell.h"
#include "testkit/child_status.h"
#include "testkit/gate.h"
#include "testkit/process_stat.h"
#include "testkit/scoped_settings.h"
#include "testkit/scratch_directory.h"
#include "testkit/wait_until.h"

namespace console {
namespace {

using testkit::Gate;
using testkit::ScopedVariable;
using testkit::ScratchDirectory;
using testkit::StandardInputFrom;

TEST(SystemShell, ChoosesShellVariableOrBinSh) {
  struct Case {
    const char* variable;
    const char* expected;
  };
  // clang-format off
  const Case cases[] = {
      {nullptr, "/bin/sh"},
      {"", "/bin/sh"},
      {"/usr/bin/zsh", "/usr/bin/zsh"},
      {"/opt/my shell/fish", "/opt/my shell/fish"},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(choose_shell(c.variable), c.expected) << (c.variable ? c.variable : "(unset)");
  }
}

// The interpreter is started directly: argv[0] its own name, no arguments,
// reading its commands from our standard input (the terminal); its exit
// status does not matter, 127 (what a shell gives for a command it cannot
// run) included.
TEST(SystemShell, RunsTheInterpreterNamedBySHELL) {
  for (int exit_status : {0, 3, 127}) {
    ScratchDirectory dir;
    const auto shell = dir / "mysh";
    std::filesystem::create_symlink("/bin/sh", shell);
    std::ofstream(dir / "typed") << "echo \"$0|$#\" > '" << (dir / "report").string() << "'\n"
                                 << "exit " << exit_status << "\n";
    ScopedVariable shell_variable("SHELL", shell.string());
    StandardInputFrom typed(dir / "typed");

    SystemShell system_shell;
    const auto failure = system_shell.run_interactive();
    EXPECT_FALSE(failure) << exit_status << ": " << failure->why;
    EXPECT_EQ(dir.read("report"), "mysh|0\n") << exit_status;
  }
}

// The reason names the interpreter and the system's error, in one line.
TEST(SystemShell, AnInterpreterThatCannotRunIsReportedWithTheReason) {
  ScratchDirectory dir;
  const auto not_executable = dir.script("plain-file", "exit 0", /*executable=*/false);
  struct Case {
    std::string shell;
    int error;
  };
  // clang-format off
  const Case cases[] = {
      {(dir / "no-such-shell").string(), ENOENT},
      {not_executable.string(), EACCES},
      {dir.path().string(), EACCES},  // a directory
      {"/nonexistent/sh", ENOENT},
  };
  // clang-format on
  for (const Case& c : cases) {
    ScopedVariable shell_variable("SHELL", c.shell);
    SystemShell system_shell;
    const auto failure = system_shell.run_interactive();
    ASSERT_TRUE(failure) << c.shell;
    EXPECT_EQ(failure->cause, Shell::Failure::Cause::cannot_start) << c.shell;
    EXPECT_EQ(failure->why, "Cannot start the command interpreter " + c.shell + ": " + std::strerror(c.error));
  }
}

// A process limit reached (fork fails with EAGAIN) is named as such, for the
// interpreter and for lp alike; it is no shortage of memory, so the report
// is "Illegal function call". In a child process that runs as an ordinary
// user (nobody, when the tests run as root, whom the limit does not bind)
// with a limit of no processes at all.
TEST(StartingChildren, AProcessLimitIsNamedAsOne) {
  int report[2];
  ASSERT_EQ(::pipe(report), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(report[0]);
    if (::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
    const rlimit none{0, 0};
    if (::setrlimit(RLIMIT_NPROC, &none) != 0) ::_exit(2);
    ::setenv("SHELL", "/bin/sh", 1);
    const auto failure = SystemShell().run_interactive();
    const auto refused = LpPrinter().open();
    std::string text = failure && failure->cause == Shell::Failure::Cause::cannot_start ? failure->why : "(started)";
    text += "\n" + refused.value_or("(started)");
    [[maybe_unused]] const ssize_t written = ::write(report[1], text.data(), text.size());
    ::_exit(0);
  }
  ::close(report[1]);
  std::string text;
  char buffer[512];
  ssize_t n;
  while ((n = ::read(report[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
  ::close(report[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 2) GTEST_SKIP() << "no ordinary user to limit";
  const std::string reason = std::string("too many processes (") + std::strerror(EAGAIN) + ")";
  EXPECT_EQ(text, "Cannot start the command interpreter /bin/sh: " + reason + "\nlp cannot be started: " + reason);
}

// Everything the plain input still has: put-back bytes, then the rest.
std::string rest_of(PlainInput& input) {
  std::string rest;
  char byte = 0;
  PlainInput::Take take;
  while ((take = input.take(byte)) != PlainInput::Take::ended && take != PlainInput::Take::lost) {
    if (take == PlainInput::Take::byte) rest += byte;
  }
  return rest;
}

// In plain mode the interpreter reads our input through a pipe that gets a
// line only once the one before has been read, so that it cannot read
// ahead (dash reads blocks from files and pipes, bash from files): what it
// never read is still there for the program afterwards, from a file and
// from a pipe alike. Commands that read the input themselves get the next
// line, as at a terminal.
TEST(SystemShell, FedFromThePlainInputItTakesNoMoreThanItReads) {
  ScratchDirectory dir;
  const std::string report = (dir / "report").string();
  const std::string long_word(10000, 'x');  // more than a pipe of one page holds
  const auto never_reads = dir.script("never-reads", "echo ran > " + report);
  struct Case {
    const char* name;
    std::string shell;
    std::string input;
    std::string report;
    std::string rest;
  };
  std::vector<Case> cases;
  for (const char* shell : {"/bin/sh", "/bin/bash"}) {
    if (::access(shell, X_OK) != 0) continue;
    cases.push_back({"commands, exit, then the program's answers", shell, "echo \"$0\" > " + report + "\nexit\n2\n0\n",
                     std::string(shell).substr(5) + "\n", "2\n0\n"});
    cases.push_back({"a command that reads the next line", shell,
                     "read answer; echo \"$answer\" > " + report + "\n42\nexit\nn\n", "42\n", "n\n"});
    cases.push_back({"a line longer than the pipe", shell, "echo " + long_word + " > " + report + "\nexit\nn\n",
                     long_word + "\n", "n\n"});
    cases.push_back({"the input ends before exit", shell, "echo done > " + report + "\n", "done\n", ""});
  }
  cases.push_back({"an interpreter that reads nothing", never_reads.string(), long_word + "\nexit\nn\n", "ran\n",
                   long_word + "\nexit\nn\n"});

  for (const Case& c : cases) {
    for (const bool from_file : {true, false}) {
      SCOPED_TRACE(c.shell + ": " + c.name + (from_file ? " (from a file)" : " (from a pipe)"));
      std::filesystem::remove(report);
      int fd = -1;
      if (from_file) {
        std::ofstream(dir / "input") << c.input;
        fd = ::open((dir / "input").c_str(), O_RDONLY);
      } else {
        int ends[2];
        ASSERT_EQ(::pipe(ends), 0);
        ASSERT_EQ(::write(ends[1], c.input.data(), c.input.size()), ssize_t(c.input.size()));
        ::close(ends[1]);
        fd = ends[0];
      }
      ScopedVariable shell_variable("SHELL", c.shell);
      const auto input = std::make_shared<PlainInput>(fd);
      SystemShell system_shell(std::make_unique<ShellFeed>(input));
      EXPECT_EQ(system_shell.run_interactive(), std::nullopt);
      EXPECT_EQ(dir.read("report"), c.report);
      EXPECT_EQ(rest_of(*input), c.rest);
      ::close(fd);
    }
  }
}

// A termination signal for us while the interpreter runs reaches it as a
// hangup, whenever it comes: while we wait, or just between the look for a
// signal and the wait. The interpreter is a stand-in that writes what
// became of it and waits for the hangup without end. Each case runs in a
// child process of its own, which installs the program's handlers; one
// that never ends is told (at the limit of a hung test) and killed.
TEST(SystemShell, ATerminationSignalReachesTheInterpreter) {
  enum class When { while_waiting, before_the_wait };
  struct Case {
    const char* name;
    int signal;
    When when;
  };
  // clang-format off
  const Case cases[] = {
      {"SIGTERM while waiting", SIGTERM, When::while_waiting},
      {"SIGHUP while waiting", SIGHUP, When::while_waiting},
      {"SIGTERM just before the wait", SIGTERM, When::before_the_wait},
      {"SIGHUP just before the wait", SIGHUP, When::before_the_wait},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDirectory dir;
    const std::string report = (dir / "report").string();
    const std::string signal_us = c.when == When::while_waiting ? "kill -" + std::to_string(c.signal) + " $PPID\n" : "";
    const std::string ready = (dir / "ready").string();
    const auto shell = dir.script("stand-in", "trap 'echo hangup > " + report + "; exit 0' HUP\n: > " + ready + "\n" +
                                                  signal_us + "while :; do sleep 0.1; done");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      install_signal_handlers();
      ::setenv("SHELL", shell.c_str(), 1);
      bool signalled = false;
      SystemShell system_shell([&] {
        if (c.when == When::before_the_wait && !signalled) {
          // Once the stand-in has its trap.
          testkit::wait_until([&] { return std::filesystem::exists(ready); });
          signalled = true;
          ::kill(::getpid(), c.signal);
        }
      });
      const bool finished = !system_shell.run_interactive();
      ::_exit(finished && termination_signal() == c.signal ? 0 : 1);
    }
    const auto status = testkit::child_status(child);
    EXPECT_TRUE(status) << "the interpreter was not signalled";
    EXPECT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "status " << status.value_or(-1);
    EXPECT_EQ(dir.read("report"), "hangup\n");
  }
}

// Without a terminal, in a child process of its own group (the test is
// the shell that continues it): an interpreter that stops itself stops us
// too, and one that runs when a stop signal comes for us stops with us;
// after the shell's SIGCONT both go on, and the interpreter ends as usual.
TEST(SystemShell, StopsAndGoesOnTogetherWithTheInterpreter) {
  enum class Stop { by_itself, for_us };
  for (const Stop stop : {Stop::by_itself, Stop::for_us}) {
    const bool by_itself = stop == Stop::by_itself;
    SCOPED_TRACE(by_itself ? "the interpreter stops itself" : "a stop signal for us");
    ScratchDirectory dir;
    const std::string report = (dir / "report").string();
    const std::string ready = (dir / "ready").string();
    // The stand-in waits in the shell itself, with no child of its own, so
    // that the stop finds it asleep in open() of the FIFO (a shell that
    // starts a command may be caught in vfork, and is never seen stopped).
    const Gate release(dir / "release");
    ASSERT_TRUE(std::filesystem::is_fifo(dir / "release"));
    const auto shell = dir.script("stand-in", "echo $$ > " + ready + ".new && mv " + ready + ".new " + ready + "\n" +
                                                  (by_itself ? std::string("kill -STOP $$\n") : release.wait_here()) +
                                                  "echo went on > " + report);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::setpgid(0, 0);
      const int null = ::open("/dev/null", O_RDWR);
      for (int fd = 0; fd <= 2; ++fd) ::dup2(null, fd);
      install_signal_handlers();
      ::setenv("SHELL", shell.c_str(), 1);
      ::_exit(SystemShell().run_interactive() ? 1 : 0);
    }
    ASSERT_TRUE(testkit::wait_until([&] { return std::filesystem::exists(ready); })) << "the stand-in did not start";
    const pid_t stand_in = std::stoi(dir.read("ready"));
    if (!by_itself) ::kill(child, SIGTSTP);

    const auto stopped = testkit::child_status(child, WUNTRACED);
    ASSERT_TRUE(stopped && WIFSTOPPED(*stopped)) << "not stopped";
    EXPECT_EQ(WSTOPSIG(*stopped), SIGTSTP);
    EXPECT_TRUE(testkit::wait_until([&] { return testkit::process_state(stand_in) == 'T'; }))
        << "state " << testkit::process_state(stand_in);
    EXPECT_FALSE(std::filesystem::exists(report));

    ::kill(-child, SIGCONT);  // as fg does
    if (!by_itself) {
      EXPECT_TRUE(release.open());
    }
    const auto ended = testkit::child_status(child);
    ASSERT_TRUE(ended && WIFEXITED(*ended)) << "not ended";
    EXPECT_EQ(WEXITSTATUS(*ended), 0);
    EXPECT_EQ(dir.read("report"), "went on\n");
  }
}

}  // namespace
}  // namespace console
