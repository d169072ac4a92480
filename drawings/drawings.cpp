#include "drawings/drawings.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <new>
#include <stdexcept>

#include "console/console.h"

namespace drawings {

using console::FatalError;
using console::raise_fatal;

namespace {

// Entries of `columns` arrays of `entries` each, all zero; the checks of
// the array size and of the memory come first.
std::vector<std::int16_t> allocate_zeros(long entries, long columns, long count, std::uint16_t procedure) {
  using namespace drawing_address;
  if (count < 0 || columns < 0 || entries > max_array_entries) {
    raise_fatal("Subscript out of range", make(procedure, subscript));
  }
  try {
    return std::vector<std::int16_t>(static_cast<std::size_t>(entries) * static_cast<std::size_t>(columns));
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  raise_fatal("Out of memory", make(procedure, out_of_memory));
}

bool same_but_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto fold = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

struct DirectoryCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

// " Reading the file NAME", then " (not OTHERS)" when the name has other
// files, then `rest`; with a blank before it, as every note of row 25.
std::string reading_note(const std::string& name, const std::string& others, std::string_view rest) {
  std::string note = " Reading the file " + name;
  if (!others.empty()) note += " (not " + others + ")";
  note += rest;
  return note;
}

}  // namespace

DrawingsTable::DrawingsTable(int positions, int count)
    : positions_(positions),
      count_(count),
      cells_(allocate_zeros(static_cast<long>(count) + 1, positions, count, drawing_address::alloc_drawings)) {}

BlockTable::BlockTable(int block_size, int count)
    : block_size_(block_size),
      count_(count),
      cells_(allocate_zeros((static_cast<long>(count) + 1) * (static_cast<long>(block_size) + 1),
                            block_size < 0 ? -1 : 3, count, drawing_address::alloc_blocks)) {}

DrawingsTable allocate_drawings_table(int positions, int count) { return DrawingsTable(positions, count); }

BlockTable allocate_block_table(int block_size, int count) { return BlockTable(block_size, count); }

std::string choose_file_name(std::string_view wanted, const std::vector<std::string>& names) {
  const std::string* chosen = nullptr;
  for (const std::string& name : names) {
    if (name == wanted) return name;
    if (same_but_case(name, wanted) && (chosen == nullptr || name < *chosen)) chosen = &name;
  }
  return chosen != nullptr ? *chosen : std::string{};
}

DrawingsSource find_drawings_file(LoadHost& host, std::string_view wanted) {
  const std::string name(wanted);
  // A name with a path in it is taken as it is.
  if (name.empty() || name.find('/') != std::string::npos) return {name, name, {}};
  std::unique_ptr<DIR, DirectoryCloser> directory(::opendir("."));
  if (!directory) return {name, name, {}};
  std::vector<std::string> variants;
  std::size_t entries = 0;
  while (const dirent* entry = ::readdir(directory.get())) {
    if (++entries % 4096 == 0) host.step_boundary();
    if (same_but_case(entry->d_name, name)) variants.emplace_back(entry->d_name);
  }
  std::sort(variants.begin(), variants.end());
  std::vector<std::string> readable;  // every regular file of the name, in byte order
  for (const std::string& variant : variants) {
    struct stat status {};
    if (::stat(variant.c_str(), &status) == 0 && S_ISREG(status.st_mode)) readable.push_back(variant);
  }
  // A regular file is taken before anything else of the name (a directory,
  // a dangling link), whose error is reported only when there is no file.
  std::string chosen = choose_file_name(name, readable.empty() ? variants : readable);
  if (readable.size() <= 1) return {std::move(chosen), name, {}};
  std::string others;
  for (const std::string& file : readable) {
    if (file != chosen) others += (others.empty() ? "" : ", ") + file;
  }
  host.short_note(reading_note(chosen, others, ""));
  return {std::move(chosen), name, std::move(others)};
}

namespace {

// The note that the file is read as UTF-16 text, once per source; it
// repeats the note on the other files of the name, which it replaces.
void tell_if_utf16(LoadHost& host, DrawingsSource& source, DrawingReader& file) {
  if (source.told_utf16 || !file.read_as_utf16()) return;
  source.told_utf16 = true;
  host.short_note(reading_note(source.name, source.others, " as UTF-16 text"));
}

// Where the user can see what such a file looks like: the examples
// installed with the programs, or those beside their sources.
std::string example_of(std::string_view wanted) {
  std::string lower(wanted), upper(wanted);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const std::string_view places = LOTTO_EXAMPLE_DIRS;
  std::size_t start = 0;
  while (start < places.size()) {
    const std::size_t end = std::min(places.find(':', start), places.size());
    for (const std::string& name : {std::string(wanted), lower, upper}) {
      const std::string path = std::string(places.substr(start, end - start)) + "/" + name;
      struct stat status {};
      if (end > start && ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) return path;
    }
    start = end + 1;
  }
  return {};
}

// Opens the source's file; when there is none of the name, the report is
// followed by where the file was looked for, that an empty file will do
// when the run reads no drawings from it (`none_asked`), and where an
// example is.
DrawingReader open_source(LoadHost& host, const DrawingsSource& source, std::uint16_t procedure, bool none_asked) {
  try {
    return DrawingReader(
        source.name, [&host] { host.step_boundary(); }, procedure);
  } catch (FatalError& error) {
    if (error.address == drawing_address::make(procedure, drawing_address::not_found) && !source.wanted.empty()) {
      const std::string command = host.command_name();
      char directory[4096];
      const std::string here = ::getcwd(directory, sizeof directory) != nullptr ? directory : ".";
      error.advice = command + ": there is no file " + source.wanted + " (in any letter case) in " + here;
      if (none_asked) {
        error.advice += "\n" + command + ": a run that uses no past drawings reads the file all the same;" +
                        " an empty one will do (: > " + source.wanted + ")";
      }
      if (const std::string example = example_of(source.wanted); !example.empty()) {
        error.advice += "\n" + command + ": an example with made-up drawings: " + example;
      }
    }
    throw;
  }
}

}  // namespace

DrawingReader open_for_load(LoadHost& host, DrawingsSource& source, std::uint16_t procedure, int count) {
  DrawingReader file = open_source(host, source, procedure, count == 0);
  if (count > 0) tell_if_utf16(host, source, file);
  return file;
}

}  // namespace drawings
