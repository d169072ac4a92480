#pragma once
// Past-drawings files: the number reader, the drawings table and the block
// table, and their loaders. Files are plain text in the current directory,
// most recent drawing first.

#include <cstdint>
#include <string_view>
#include <vector>

namespace console {

class Console;

// k position columns of rows 0 to count; row 0 stays all zeros.
// Column p (1 to k), row i (0 to count).
class DrawingsTable {
 public:
  DrawingsTable() = default;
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
  BlockTable(int block_size, int count);
  int block_size() const { return block_size_; }
  int count() const { return count_; }
  std::int16_t at(int block, int j, int position) const { return cells_[index(block, j, position)]; }
  std::int16_t& at(int block, int j, int position) { return cells_[index(block, j, position)]; }

 private:
  std::size_t index(int block, int j, int position) const {
    return (static_cast<std::size_t>(block) * static_cast<std::size_t>(block_size_ + 1) +
            static_cast<std::size_t>(j)) * 3 + static_cast<std::size_t>(position - 1);
  }
  int block_size_ = 0;
  int count_ = 0;
  std::vector<std::int16_t> cells_;
};

}  // namespace console
