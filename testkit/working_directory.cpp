#include "testkit/working_directory.h"

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <stdexcept>

namespace testkit {

TemporaryWorkingDirectory::TemporaryWorkingDirectory() {
  char cwd[PATH_MAX];
  if (!::getcwd(cwd, sizeof cwd)) throw std::runtime_error("getcwd failed");
  previous_ = cwd;
  if (::chdir(directory_.path().c_str()) != 0) throw std::runtime_error("chdir failed");
}

// Back where the test began; the directory goes afterwards, with the member
// that made it.
TemporaryWorkingDirectory::~TemporaryWorkingDirectory() {
  if (::chdir(previous_.c_str()) != 0) std::perror("chdir back");
}

}  // namespace testkit
