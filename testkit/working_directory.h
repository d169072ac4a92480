#pragma once
// A fresh temporary directory as the current directory for one test; the
// previous one is restored and the directory removed afterwards.

#include <string>

namespace testkit {

class TemporaryWorkingDirectory {
 public:
  TemporaryWorkingDirectory();
  ~TemporaryWorkingDirectory();
  TemporaryWorkingDirectory(const TemporaryWorkingDirectory&) = delete;
  TemporaryWorkingDirectory& operator=(const TemporaryWorkingDirectory&) = delete;

  const std::string& path() const { return directory_; }
  // Writes a file (bytes as given) in the directory.
  void write_file(const std::string& name, const std::string& contents) const;

 private:
  std::string previous_;
  std::string directory_;
};

}  // namespace testkit
