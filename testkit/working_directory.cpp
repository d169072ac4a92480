#include "testkit/working_directory.h"

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace testkit {

TemporaryWorkingDirectory::TemporaryWorkingDirectory() {
  char cwd[PATH_MAX];
  if (!::getcwd(cwd, sizeof cwd)) throw std::runtime_error("getcwd failed");
  previous_ = cwd;
  std::string pattern = (std::filesystem::temp_directory_path() / "lotto-test-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  directory_ = pattern;
  if (::chdir(directory_.c_str()) != 0) throw std::runtime_error("chdir failed");
}

TemporaryWorkingDirectory::~TemporaryWorkingDirectory() {
  if (::chdir(previous_.c_str()) != 0) return;
  std::error_code ignored;
  std::filesystem::permissions(directory_, std::filesystem::perms::owner_all, ignored);
  std::filesystem::remove_all(directory_, ignored);
}

void TemporaryWorkingDirectory::write_file(const std::string& name, const std::string& contents) const {
  std::ofstream out(directory_ + "/" + name, std::ios::binary | std::ios::trunc);
  out << contents;
  if (!out) throw std::runtime_error("cannot write " + name);
}

}  // namespace testkit
