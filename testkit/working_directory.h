#pragma once
// A fresh temporary directory as the current directory for one test; the
// previous one is restored and the directory removed afterwards.

#include <filesystem>
#include <string>

#include "testkit/scratch_directory.h"

namespace testkit {

class TemporaryWorkingDirectory {
 public:
  TemporaryWorkingDirectory();
  ~TemporaryWorkingDirectory();
  TemporaryWorkingDirectory(const TemporaryWorkingDirectory&) = delete;
  TemporaryWorkingDirectory& operator=(const TemporaryWorkingDirectory&) = delete;

  const std::filesystem::path& path() const { return directory_.path(); }
  // Writes a file (bytes as given) in the directory.
  void write_file(const std::string& name, const std::string& contents) const { directory_.write_file(name, contents); }

 private:
  std::string previous_;
  ScratchDirectory directory_;
};

}  // namespace testkit
