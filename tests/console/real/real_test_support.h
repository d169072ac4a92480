#pragma once
// Helpers for the tests of the real platform: a scratch directory with
// stand-in programs and gates they wait at, environment variables set for
// one test, standard input taken from elsewhere for one test, and SIGPIPE
// ignored as the programs ignore it.

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "tests/support/wait_until.h"

namespace console::testing_real {

class ScratchDirectory {
 public:
  ScratchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "real-test-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  // A shell script `name` with the given body, made executable or not.
  std::filesystem::path script(const std::string& name, const std::string& body,
                               bool executable = true) const {
    const auto file = path_ / name;
    std::ofstream(file) << "#!/bin/sh\n" << body << "\n";
    ::chmod(file.c_str(), executable ? 0755 : 0644);
    return file;
  }

  std::string read(const std::string& name) const {
    std::ifstream in(path_ / name);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::filesystem::path path_;
};

// A FIFO that a stand-in program waits at (the shell code of wait_here()
// in its script) until the test lets it through, so that what the test
// checks in between cannot depend on how fast the program starts.
class Gate {
 public:
  explicit Gate(std::filesystem::path path) : path_(std::move(path)) { ::mkfifo(path_.c_str(), 0600); }

  // Shell code that waits at the gate.
  std::string wait_here() const { return "read go < '" + path_.string() + "'\n"; }
  // Lets the program through once it waits at the gate; false when it never
  // came there (within the limit of a hung test).
  bool open() const {
    int fd = -1;
    const bool came = testing_support::wait_until([&] {
      fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      return fd >= 0;
    });
    if (!came) return false;
    const bool written = ::write(fd, "go\n", 3) == 3;
    ::close(fd);
    return written;
  }

 private:
  std::filesystem::path path_;
};

// Sets (or, with nullopt, unsets) an environment variable until the end of
// the scope.
class ScopedVariable {
 public:
  ScopedVariable(std::string name, const std::optional<std::string>& value) : name_(std::move(name)) {
    if (const char* old = ::getenv(name_.c_str())) old_ = old;
    if (value) {
      ::setenv(name_.c_str(), value->c_str(), 1);
    } else {
      ::unsetenv(name_.c_str());
    }
  }
  ~ScopedVariable() {
    if (old_) {
      ::setenv(name_.c_str(), old_->c_str(), 1);
    } else {
      ::unsetenv(name_.c_str());
    }
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

// Standard input comes from `file`, or a descriptor, until the end of the
// scope.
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
  // Standard input is a copy of `fd`, which stays the caller's.
  explicit StandardInputFrom(int fd) : saved_(::dup(STDIN_FILENO)) { ::dup2(fd, STDIN_FILENO); }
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

// Ignores SIGPIPE for the scope, as the programs do, so that a closed pipe
// is an error of the write.
class IgnoreBrokenPipes {
 public:
  IgnoreBrokenPipes() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &saved_);
  }
  ~IgnoreBrokenPipes() { ::sigaction(SIGPIPE, &saved_, nullptr); }
  IgnoreBrokenPipes(const IgnoreBrokenPipes&) = delete;
  IgnoreBrokenPipes& operator=(const IgnoreBrokenPipes&) = delete;

 private:
  struct sigaction saved_ {};
};

}  // namespace console::testing_real
