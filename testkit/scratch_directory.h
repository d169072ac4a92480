#pragma once
// A fresh temporary directory for one test, removed with what it holds
// afterwards: a place for fixture files, stand-in programs and what they
// write.

#include <filesystem>
#include <string>

namespace testkit {

class ScratchDirectory {
 public:
  // Throws std::runtime_error when no directory can be made.
  ScratchDirectory();
  // Removes the directory, made accessible again first where a test took
  // that away.
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  // Writes a file (bytes as given) in the directory.
  void write_file(const std::string& name, const std::string& contents) const;
  // A shell script `name` with the given body, made executable or not.
  std::filesystem::path script(const std::string& name, const std::string& body, bool executable = true) const;
  // What a file of the directory holds ("" when there is none).
  std::string read(const std::string& name) const;

 private:
  std::filesystem::path path_;
};

}  // namespace testkit
