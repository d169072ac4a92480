#pragma once
// A gate that a stand-in program waits at until the test lets it through.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>

#include "testkit/wait_until.h"

namespace testkit {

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
    const bool came = wait_until([&] {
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

}  // namespace testkit
