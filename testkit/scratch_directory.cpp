/*
 * Makes a uniquely named directory under the system's temporary path, writes and reads files in it
 * by name, and deletes the tree with the object.
 */
#include "testkit/scratch_directory.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace testkit {

ScratchDirectory::ScratchDirectory() {
  // mkdtemp overwrites the X's in place, so it needs a writable string.
  std::string pattern = (std::filesystem::temp_directory_path() / "lotto-test-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

ScratchDirectory::~ScratchDirectory() {
  // Collects errors that would otherwise be thrown, which in a destructor would end the program.
  std::error_code ignored;
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
  std::filesystem::remove_all(path_, ignored);
}

void ScratchDirectory::write_file(const std::string& name, const std::string& contents) const {
  std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
  out << contents;
  if (!out) throw std::runtime_error("cannot write " + name);
}

std::filesystem::path ScratchDirectory::script(const std::string& name, const std::string& body,
                                               bool executable) const {
  const auto file = path_ / name;
  // The temporary stream closes with this statement; a script still open for writing could not be
  // executed.
  std::ofstream(file) << "#!/bin/sh\n" << body << "\n";
  ::chmod(file.c_str(), executable ? 0755 : 0644);
  return file;
}

std::string ScratchDirectory::read(const std::string& name) const {
  std::ifstream in(path_ / name);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace testkit
