#pragma once
// drawings/: the past-drawings files. The number reader, the drawings table
// and the block table, and their loaders (this header). Files are plain text
// in the current directory, most recent drawing first.

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "drawings/drawing_reader.h"
#include "drawings/load_host.h"

namespace drawings {

// k position columns of rows 0 to count; row 0 stays all zeros.
// Column p (1 to k), row i (0 to count). Allocated with every entry 0 by
// allocate_drawings_table; owned by the run and released with it.
class DrawingsTable {
 public:
  DrawingsTable() = default;
  // As allocate_drawings_table.
  DrawingsTable(int positions, int count);
  int positions() const { return positions_; }
  int count() const { return count_; }
  std::int16_t at(int row, int position) const { return cells_[index(row, position)]; }
  std::int16_t& at(int row, int position) { return cells_[index(row, position)]; }

 private:
  std::size_t index(int row, int position) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(positions_) +
           static_cast<std::size_t>(position - 1);
  }
  int positions_ = 0;
  int count_ = 0;
  std::vector<std::int16_t> cells_;
};

// Three arrays, one per digit position, each [0..count][0..block_size];
// row 0 and column 0 stay zeros. Entry (b, j, p) is digit p of drawing
// (b - 1) * block_size + j of the file.
class BlockTable {
 public:
  BlockTable() = default;
  // As allocate_block_table.
  BlockTable(int block_size, int count);
  int block_size() const { return block_size_; }
  int count() const { return count_; }
  std::int16_t at(int block, int j, int position) const { return cells_[index(block, j, position)]; }
  std::int16_t& at(int block, int j, int position) { return cells_[index(block, j, position)]; }

 private:
  std::size_t index(int block, int j, int position) const {
    return (static_cast<std::size_t>(block) * static_cast<std::size_t>(block_size_ + 1) + static_cast<std::size_t>(j)) *
               3 +
           static_cast<std::size_t>(position - 1);
  }
  int block_size_ = 0;
  int count_ = 0;
  std::vector<std::int16_t> cells_;
};

// The largest single array: 65,536 bytes of two-byte entries.
inline constexpr long max_array_entries = 65536 / 2;

// A table with every entry 0. "Subscript out of range" when the count is
// negative or one array would exceed 65,536 bytes (a drawings table column
// holds count + 1 entries, a block table array (count + 1) * (block_size + 1));
// "Out of memory" when the memory cannot be had.
DrawingsTable allocate_drawings_table(int positions, int count);
BlockTable allocate_block_table(int block_size, int count);

// The file name to open for `wanted` among the names of a directory: an
// exact match first, else the first in byte order of the names equal to it
// but for the letter case of ASCII letters; empty when none matches.
std::string choose_file_name(std::string_view wanted, const std::vector<std::string>& names);

// The file that a run reads for a name, chosen once so that every table of
// the run comes from the same file. Of the entries of the current directory
// whose names differ from it only in letter case, the regular files (or
// links to them) come first, and among them choose_file_name decides; only
// when there is none, the other entries of the name (whose opening then
// fails and is reported). A name with a path in it is taken as it is. When
// several files have the name but for letter case, a short note says which
// one is read. An empty name when nothing of the name exists (the load then
// reports it). The directory is read with a step boundary now and then.
// The loads from a source keep in it whether they told that the file is
// read as UTF-16 text: that note comes once for all the tables loaded from
// it.
struct DrawingsSource {
  std::string name;
  std::string wanted;  // the name the program reads, as it gives it
  std::string others;  // the other files of the name, as the note gave them
  bool told_utf16 = false;
};
DrawingsSource find_drawings_file(LoadHost& host, std::string_view wanted);

// The reading part of the two loaders, on a file already open; `step` is
// called before every number.
template <class Step>
void read_drawings(DrawingReader& file, DrawingsTable& table, Step&& step) {
  for (int row = 1; row <= table.count(); ++row) {
    for (int position = 1; position <= table.positions(); ++position) {
      step();
      table.at(row, position) = read_drawing_number(file);
    }
  }
}

template <class Step>
void read_blocks(DrawingReader& file, BlockTable& table, Step&& step) {
  for (int block = 1; block <= table.count(); ++block) {
    for (int j = 1; j <= table.block_size(); ++j) {
      for (int position = 1; position <= 3; ++position) {
        step();
        table.at(block, j, position) = read_drawing_number(file);
      }
    }
  }
}

// The start of a load: opens the source's file for the loader `procedure`
// (drawing_address::load_drawings or load_blocks), and when `count` (its
// drawings or blocks) is more than 0 and the file holds UTF-16 text, says so
// in a note on row 25 before anything is read.
DrawingReader open_for_load(LoadHost& host, DrawingsSource& source, std::uint16_t procedure, int count);

// Opens the file (even for a count of 0), reads table.count() drawings of
// table.positions() numbers into rows 1 to count, and closes it. A step
// boundary (where F10 acts) comes once per number and inside long fields; a
// restart thrown from there closes the file on its way out. When something is to be read
// from a file of UTF-16 text, a note on row 25 says so before it is read.
// A name is looked up with find_drawings_file first. The loop over the
// numbers is compiled for the host's own type, so that the step boundary
// before each number costs no more than the host's own (a final class's is
// inlined: ConsoleLoadHost's is the console's test of a flag).
template <std::derived_from<LoadHost> Host>
void load_drawings_table(Host& host, DrawingsSource& source, DrawingsTable& table) {
  DrawingReader file = open_for_load(host, source, drawing_address::load_drawings, table.count());
  read_drawings(file, table, [&host] { host.step_boundary(); });
}
template <std::derived_from<LoadHost> Host>
void load_drawings_table(Host& host, std::string_view file_name, DrawingsTable& table) {
  DrawingsSource source = find_drawings_file(host, file_name);
  load_drawings_table(host, source, table);
}
// Opens the file and, for b = 1 to count and j = 1 to block_size, reads one
// drawing of three numbers into positions 1 to 3 of entry (b, j); closes it.
template <std::derived_from<LoadHost> Host>
void load_block_table(Host& host, DrawingsSource& source, BlockTable& table) {
  DrawingReader file = open_for_load(host, source, drawing_address::load_blocks, table.count());
  read_blocks(file, table, [&host] { host.step_boundary(); });
}
template <std::derived_from<LoadHost> Host>
void load_block_table(Host& host, std::string_view file_name, BlockTable& table) {
  DrawingsSource source = find_drawings_file(host, file_name);
  load_block_table(host, source, table);
}

}  // namespace drawings
