// The command interpreter of the real platform, with stand-in interpreters.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "console/real/system_shell.h"
#include "real_test_support.h"

namespace console {
namespace {

using testing_real::ScopedVariable;
using testing_real::ScratchDirectory;

TEST(SystemShell, ChoosesShellVariableOrBinSh) {
  struct Case {
    const char* variable;
    const char* expected;
  };
  const Case cases[] = {
      {nullptr, "/bin/sh"},
      {"", "/bin/sh"},
      {"/usr/bin/zsh", "/usr/bin/zsh"},
      {"/opt/my shell/fish", "/opt/my shell/fish"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(choose_shell(c.variable), c.expected) << (c.variable ? c.variable : "(unset)");
  }
}

// Standard input comes from `file` until the end of the scope.
class StandardInputFrom {
 public:
  explicit StandardInputFrom(const std::filesystem::path& file)
      : saved_(::dup(STDIN_FILENO)) {
    const int fd = ::open(file.c_str(), O_RDONLY);
    if (fd != STDIN_FILENO) {  // (it is when standard input was closed)
      ::dup2(fd, STDIN_FILENO);
      ::close(fd);
    }
  }
  ~StandardInputFrom() {
    if (saved_ >= 0) {
      ::dup2(saved_, STDIN_FILENO);
      ::close(saved_);
    } else {
      ::close(STDIN_FILENO);
    }
  }
  StandardInputFrom(const StandardInputFrom&) = delete;
  StandardInputFrom& operator=(const StandardInputFrom&) = delete;

 private:
  int saved_;
};

// The interpreter is started directly: argv[0] its own name, no arguments,
// reading its commands from our standard input (the terminal); its exit
// status does not matter.
TEST(SystemShell, RunsTheInterpreterNamedBySHELL) {
  for (int exit_status : {0, 3}) {
    ScratchDirectory dir;
    const auto shell = dir / "mysh";
    std::filesystem::create_symlink("/bin/sh", shell);
    std::ofstream(dir / "typed") << "echo \"$0|$#\" > '" << (dir / "report").string() << "'\n"
                                 << "exit " << exit_status << "\n";
    ScopedVariable shell_variable("SHELL", shell.string());
    StandardInputFrom typed(dir / "typed");

    SystemShell system_shell;
    EXPECT_EQ(system_shell.run_interactive(), Shell::Result::finished) << exit_status;
    EXPECT_EQ(dir.read("report"), "mysh|0\n") << exit_status;
  }
}

TEST(SystemShell, AnInterpreterThatCannotRunIsReported) {
  ScratchDirectory dir;
  const auto not_executable = dir.script("plain-file", "exit 0", /*executable=*/false);
  const std::string cases[] = {
      (dir / "no-such-shell").string(),
      not_executable.string(),
      dir.path().string(),  // a directory
  };
  for (const std::string& shell : cases) {
    ScopedVariable shell_variable("SHELL", shell);
    SystemShell system_shell;
    EXPECT_EQ(system_shell.run_interactive(), Shell::Result::cannot_start) << shell;
  }
}

}  // namespace
}  // namespace console
