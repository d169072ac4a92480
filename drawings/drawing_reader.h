#pragma once
// An open drawings file and the number reader. The file is read in large
// blocks; numbers are taken from it one field at a time by the rules below.
//
// Reading one number:
//  1. Spaces are skipped. The end of the file (its physical end or a Ctrl-Z,
//     code 26, wherever it stands) before any other character is the fatal
//     error "Input past end of file".
//  2. A field runs up to a separator: a comma, a space, a carriage return
//     (taken together with a line feed directly after it), a line feed on
//     its own, or the end of the file. Characters of code 0 and tabs inside
//     a field are ignored.
//  3. A field that ended at a space also takes the spaces after it and one
//     comma or line end directly after those: "1 , 2" is the two fields
//     1 and 2.
//  4. A separator where a field should begin ends an empty field: 0. So a
//     blank line, or two commas in a row, reads as one 0.
//  5. The longest leading part of the field in decimal notation counts:
//     optional sign, digits, optional point and fraction, optional exponent
//     (E, e, D or d, optional sign, digits); the rest of the field is
//     ignored; a field without digits there reads as 0. The value is exact
//     (no binary rounding on the way), rounded to the nearest integer with a
//     half going to the even neighbour; a result outside -32768 to 32767 is
//     the fatal error "Overflow".
//  The next number is read exactly where the last one stopped.
//
// Line ends. Files written on Linux end their lines with a line feed alone,
// so a line feed that does not directly follow a carriage return is a line
// end like a carriage return with its line feed, and a carriage return
// without a line feed is one by itself. A line feed therefore never stands
// inside a field: each one is either the second half of CR LF or a
// separator. For a file whose line ends are all CR LF this changes nothing.
// Where line ends are mixed, a line feed that does not directly follow the
// carriage return (for example CR, a code 0, LF, or CR LF LF) ends one more
// field, which reads as 0.
//
// Code 0 is ignored inside a field but is not a space: a code 0 where a
// field should begin starts a field (of nothing: 0), and a field made only of
// code 0 characters ends at the end of the file without an error.
//
// Opening: the name is looked up in the current directory without regard to
// letter case (ASCII letters), once, by find_drawings_file. Of the regular
// files whose names differ from it only in letter case, one spelt exactly as
// asked is taken first; otherwise the first in byte order of the names
// ("DATA" before "Data" before "data"). Only a regular file (or a link to
// one) is read; the file is opened without waiting, so a FIFO or a device is
// refused at once. A file that starts with the byte-order mark some editors
// write (EF BB BF) is read from after it.
//
// UTF-16: a file that starts with the UTF-16 byte-order mark, little endian
// (FF FE) or big endian (FE FF), holds its text in two-byte code units. So
// does a file without a mark whose first block (its first 64 KiB) has a
// code 0 in every other byte and something else in some of the others: in
// the second byte of each unit it is little endian, in the first big
// endian (text of digits, commas and line ends saved as UTF-16 without a
// mark looks like that; a plain file never does, nor one of code 0 only). Its
// text is read by the rules above as if it were a plain file: each
// character up to code 255 is that byte, and any other character (a pair
// of surrogates is one character; a surrogate out of its pair and a last
// byte without its partner each count as one) is one character that is no
// digit, sign, point, exponent letter or separator, so it ends the decimal
// part of a field as a letter does. The text is decoded a block at a time,
// in the block buffer.
//
// Step boundaries: the `step` callable (the console's step boundary, where
// F10 acts) is called once per block read from the file (and now and then
// while find_drawings_file reads the directory), so a field of any length
// still lets F10 through; the loaders call it once per number besides. It may throw (the restart): the
// file is closed by the destructor.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "console/decimal.h"

namespace drawings {

using console::RoundedInteger;

// Addresses of the fatal error report for the drawings files. The high word
// names the procedure, the low word the failing step.
namespace drawing_address {
// High words.
inline constexpr std::uint16_t load_drawings = 0x2C10;   // load_drawings_table
inline constexpr std::uint16_t load_blocks = 0x2C20;     // load_block_table
inline constexpr std::uint16_t alloc_drawings = 0x2C30;  // allocate_drawings_table
inline constexpr std::uint16_t alloc_blocks = 0x2C40;    // allocate_block_table
inline constexpr std::uint16_t memory = 0x2C50;          // a file held in memory
// Low words.
inline constexpr std::uint16_t not_found = 0x0110;      // "File not found"
inline constexpr std::uint16_t permission = 0x0120;     // "Permission denied"
inline constexpr std::uint16_t access = 0x0130;         // "Path/File access error" at the open
inline constexpr std::uint16_t read_failed = 0x0140;    // "Path/File access error" while reading
inline constexpr std::uint16_t past_end = 0x0210;       // "Input past end of file"
inline constexpr std::uint16_t overflow = 0x0220;       // "Overflow"
inline constexpr std::uint16_t subscript = 0x0310;      // "Subscript out of range"
inline constexpr std::uint16_t out_of_memory = 0x0320;  // "Out of memory"

constexpr std::uint32_t make(std::uint16_t high, std::uint16_t low) {
  return (static_cast<std::uint32_t>(high) << 16) | low;
}
}  // namespace drawing_address

class DrawingReader {
 public:
  using Step = std::function<void()>;
  static constexpr std::size_t block_size = 64 * 1024;

  // Opens the file of exactly this name (as find_drawings_file gives it)
  // for reading. Raises "File not found" (also for an empty name),
  // "Permission denied" or "Path/File access error" with the address high
  // word `procedure`.
  DrawingReader(std::string_view name, Step step, std::uint16_t procedure);
  // A file whose contents are held in memory (tests, fuzzing); read in
  // blocks like a file, with the same step boundaries. Blocks shorter than a file's
  // (at least 3 bytes, so that a byte-order mark fits in the first) put the
  // block boundaries anywhere.
  static DrawingReader from_bytes(std::string bytes, Step step, std::uint16_t procedure = drawing_address::memory,
                                  std::size_t block = block_size);

  DrawingReader(DrawingReader&& other) noexcept;
  DrawingReader& operator=(DrawingReader&& other) noexcept;
  DrawingReader(const DrawingReader&) = delete;
  DrawingReader& operator=(const DrawingReader&) = delete;
  // Closes the file.
  ~DrawingReader();

  // One number by the rules above.
  std::int16_t read_number();

  // True when the file is UTF-16 text (see above) and its text is decoded.
  // Reads the first block if nothing was read yet.
  bool read_as_utf16();

 private:
  DrawingReader() = default;
  static constexpr int end_of_file = -1;

  int next() {
    if (position_ == end_ && !refill()) return end_of_file;
    const unsigned char c = *position_++;
    if (c == 26) return hit_end();
    return c;
  }
  int peek() {
    if (position_ == end_ && !refill()) return end_of_file;
    const unsigned char c = *position_;
    if (c == 26) return hit_end();
    return c;
  }
  int hit_end() {
    at_end_ = true;
    position_ = end_;
    return end_of_file;
  }
  enum class Encoding : std::uint8_t { bytes, utf16_little, utf16_big };
  // What stands in the decoded text for a character beyond code 255.
  static constexpr unsigned char wide_character = '?';

  bool refill();
  // The next block of the file as it is stored, between position_ and end_;
  // false at its physical end.
  bool fetch();
  // At the start of the first block only: passes over a byte-order mark and
  // takes the encoding it names; without one, takes the UTF-16 byte order
  // that the code 0 in every other byte of the first block shows, if any.
  void take_encoding();
  // The byte order of UTF-16 text without a mark whose start is these bytes
  // (bytes when they are not such text).
  static Encoding order_without_mark(const unsigned char* start, std::size_t size);
  // Turns the code units between position_ and end_ into the text's bytes,
  // at the start of the block buffer.
  void decode_utf16();
  // The general way of reading a field whose first character is `first`.
  std::int16_t read_field(int first);
  void close();
  // Raises the report's `message`; `cause`, what the system said went
  // wrong, is told after the program has ended.
  [[noreturn]] void fail(std::string_view message, std::uint16_t step, std::string cause = {}) const;
  // The system's error `error` with the file's name.
  std::string cause_of(int error) const;

  int fd_ = -1;
  std::string name_;                     // of the file opened
  std::unique_ptr<std::string> memory_;  // a file held in memory; stays put when moved
  std::size_t memory_offset_ = 0;
  std::size_t memory_block_ = block_size;
  std::unique_ptr<unsigned char[]> buffer_;
  const unsigned char* position_ = nullptr;
  const unsigned char* end_ = nullptr;
  bool at_end_ = false;
  bool started_ = false;  // a block has been read
  Encoding encoding_ = Encoding::bytes;
  int odd_byte_ = -1;        // UTF-16: the first byte of a code unit cut by a block's end
  bool after_high_ = false;  // UTF-16: the last code unit was a high surrogate
  Step step_;
  std::uint16_t procedure_ = drawing_address::memory;
};

inline std::int16_t read_drawing_number(DrawingReader& file) { return file.read_number(); }

// The value of one field by rule 5 above (tabs and code 0 in it ignored);
// `overflow` is set for a value beyond 16 bits.
using FieldValue = RoundedInteger;
FieldValue field_value(std::string_view field);

}  // namespace drawings
