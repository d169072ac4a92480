// Fuzz target for the drawings files: the number reader and both loaders.
//
// The first two bytes of an input choose the table shapes, the rest is the
// file. Each input is
//  - written to a file DATA in a temporary directory;
//  - read number by number to its end and compared with the plain
//    getc_unlocked reader (the same numbers, the same failure; UTF-16 files
//    decoded by each): from memory in the blocks of a file and in short
//    blocks, and from DATA itself in the 64 KiB blocks a file is read in;
//  - loaded into a drawings table and a block table from memory, and from
//    DATA with load_drawings_table and load_block_table, whose host shows
//    nothing.
// Fatal errors ("Input past end of file", "Overflow", ...) are expected and
// caught; F10 never comes. At its exit the target tells on standard error
// how many inputs the reader of DATA read past its first block, so that a
// run can show that the fuzzer's own inputs get there (tools/fuzz). Three
// seeds just above 64 KiB (across_block_*) put a field, a CR LF and a
// UTF-16 pair of surrogates across that block's end.

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "console/console.h"
#include "drawings/drawing_reader.h"
#include "drawings/drawings.h"
#include "drawings/load_host.h"
#include "reference/drawing_reader.h"

namespace {

using namespace console;
using namespace drawings;

// The loads' host: no F10 ever comes, the notes go nowhere, and the advice
// of a report is DORVAN's.
class QuietHost final : public LoadHost {
 public:
  void step_boundary() override {}
  void short_note(std::string_view) override {}
  std::string command_name() const override { return "dorvan"; }
};

// The loaders read from the current directory: a fresh one of our own,
// entered only for the loads, so that the fuzzer's own relative paths
// (corpus, artifacts) keep working.
struct LoadDirectory {
  LoadDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "drawings-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path = pattern;
  }
  ~LoadDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  std::filesystem::path path;
};

const std::filesystem::path& load_directory() {
  static LoadDirectory instance;
  return instance.path;
}

std::string fatal_message(const auto& action) {
  try {
    action();
  } catch (const FatalError& error) {
    return error.message;
  }
  return {};
}

void no_poll() {}

// Inputs whose file DATA was read past its first block.
struct Crossings {
  ~Crossings() { std::fprintf(stderr, "inputs read past the first 64 KiB block of a file: %ld\n", count); }
  long count = 0;
};
Crossings crossings;

// Reads `file` to its end (each number takes at least a byte of it, so
// `limit` numbers are more than enough) and traps where it differs from
// `expected`.
void compare(DrawingReader& file, const reference::Numbers& expected, int limit) {
  int read = 0;
  const std::string failure = fatal_message([&] {
    for (; read < limit; ++read) {
      const std::int16_t number = read_drawing_number(file);
      if (read >= static_cast<int>(expected.values.size()) ||
          number != expected.values[static_cast<std::size_t>(read)]) {
        __builtin_trap();
      }
    }
  });
  if (failure != expected.failure || read != static_cast<int>(expected.values.size())) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::filesystem::path& directory = load_directory();
  const int positions = 1 + data[0] % 6;
  const int count = data[0] / 6 % 40;      // 0 to 39 drawings
  const int block_size = 2 + data[1] % 2;  // 2 or 3
  const int blocks = data[1] / 2 % 20;     // 0 to 19 blocks
  const std::string bytes(reinterpret_cast<const char*>(data) + 2, size - 2);

  const int home = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (home < 0 || ::chdir(directory.c_str()) != 0) std::abort();
  struct Return {
    int home;
    ~Return() {
      if (::fchdir(home) != 0) std::abort();
      ::close(home);
    }
  } back_home{home};
  {
    std::ofstream out("DATA", std::ios::binary | std::ios::trunc);
    out << bytes;
  }

  // The reader beside the plain one, to the end: in the blocks of a file
  // and in short blocks (3 to 10 bytes) that put a boundary anywhere, from
  // memory; and from DATA, whose blocks are counted by the polls.
  const int limit = static_cast<int>(bytes.size()) + 1;
  const reference::Numbers expected = reference::read_numbers(bytes, limit);
  for (const std::size_t block : {DrawingReader::block_size, std::size_t{3} + (data[0] ^ data[1]) % 8}) {
    DrawingReader file = DrawingReader::from_bytes(bytes, nullptr, drawing_address::memory, block);
    compare(file, expected, limit);
  }
  long blocks_read = 0;
  {
    DrawingReader file(
        "DATA", [&] { ++blocks_read; }, drawing_address::load_drawings);
    compare(file, expected, limit);
  }
  // A second block asked for exists when the file is longer than one.
  if (bytes.size() > DrawingReader::block_size && blocks_read >= 2) ++crossings.count;

  // Both loaders, from memory and from the file.
  QuietHost host;
  std::string from_memory[2], from_file[2];
  DrawingsTable drawings[2];
  BlockTable block_tables[2];
  from_memory[0] = fatal_message([&] {
    drawings[0] = allocate_drawings_table(positions, count);
    DrawingReader file = DrawingReader::from_bytes(bytes, nullptr);
    read_drawings(file, drawings[0], no_poll);
  });
  from_memory[1] = fatal_message([&] {
    block_tables[0] = allocate_block_table(block_size, blocks);
    DrawingReader file = DrawingReader::from_bytes(bytes, nullptr);
    read_blocks(file, block_tables[0], no_poll);
  });
  from_file[0] = fatal_message([&] {
    drawings[1] = allocate_drawings_table(positions, count);
    load_drawings_table(host, "data", drawings[1]);
  });
  from_file[1] = fatal_message([&] {
    block_tables[1] = allocate_block_table(block_size, blocks);
    load_block_table(host, "Data", block_tables[1]);
  });
  if (from_memory[0] != from_file[0] || from_memory[1] != from_file[1]) __builtin_trap();
  if (from_file[0].empty()) {
    for (int p = 1; p <= positions; ++p) {
      if (drawings[1].at(0, p) != 0) __builtin_trap();
      for (int row = 1; row <= count; ++row) {
        if (drawings[0].at(row, p) != drawings[1].at(row, p)) __builtin_trap();
      }
    }
  }
  if (from_file[1].empty()) {
    for (int b = 0; b <= blocks; ++b) {
      for (int j = 0; j <= block_size; ++j) {
        for (int p = 1; p <= 3; ++p) {
          const std::int16_t value = block_tables[1].at(b, j, p);
          if ((b == 0 || j == 0) && value != 0) __builtin_trap();
          if (value != block_tables[0].at(b, j, p)) __builtin_trap();
        }
      }
    }
  }
  return 0;
}
