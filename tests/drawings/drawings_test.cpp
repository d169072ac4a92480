#include "drawings/drawings.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "console/console.h"
#include "drawings/console_load_host.h"
#include "drawings/drawing_reader.h"
#include "reference/drawing_reader.h"
#include "testkit/test_platform.h"
#include "testkit/working_directory.h"

namespace drawings {

namespace {

using console::Console;
using console::FatalError;
using console::Restart;
using testkit::Outcome;
using testkit::TestPlatform;

// ------------------------------------------------------------ helpers

// Every test here runs in a fresh temporary directory, the current one
// restored afterwards.
class DrawingsFiles : public ::testing::Test {
 protected:
  void write_file(const std::string& name, const std::string& contents) const { directory_.write_file(name, contents); }

  testkit::TemporaryWorkingDirectory directory_;
};

// How many descriptors of this process refer to the file.
int descriptors_open_on(const std::string& path) {
  const std::string wanted = std::filesystem::canonical(path).string();
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    const auto target = std::filesystem::read_symlink(entry.path(), error);
    if (!error && target == wanted) ++count;
  }
  return count;
}

// A loaded table flattened in reading order, or the fatal error message.
struct Loaded {
  std::vector<int> values;
  std::string error;
  bool zeros_kept = true;  // row 0 (and column 0) still all zeros
};

Loaded load_drawings(const std::string& name, int positions, int count) {
  TestPlatform test;
  Console console(test.platform(), "TAMBER");
  Loaded loaded;
  try {
    DrawingsTable table = allocate_drawings_table(positions, count);
    ConsoleLoadHost host(console);
    load_drawings_table(host, name, table);
    for (int row = 1; row <= count; ++row) {
      for (int p = 1; p <= positions; ++p) loaded.values.push_back(table.at(row, p));
    }
    for (int p = 1; p <= positions; ++p) loaded.zeros_kept = loaded.zeros_kept && table.at(0, p) == 0;
  } catch (const FatalError& error) {
    loaded.error = error.message;
  }
  return loaded;
}

Loaded load_blocks(const std::string& name, int block_size, int count) {
  TestPlatform test;
  Console console(test.platform(), "DORVAN");
  Loaded loaded;
  try {
    BlockTable table = allocate_block_table(block_size, count);
    ConsoleLoadHost host(console);
    load_block_table(host, name, table);
    for (int b = 1; b <= count; ++b) {
      for (int j = 1; j <= block_size; ++j) {
        for (int p = 1; p <= 3; ++p) loaded.values.push_back(table.at(b, j, p));
      }
    }
    for (int b = 0; b <= count; ++b) {
      for (int j = 0; j <= block_size; ++j) {
        if (b != 0 && j != 0) continue;
        for (int p = 1; p <= 3; ++p) loaded.zeros_kept = loaded.zeros_kept && table.at(b, j, p) == 0;
      }
    }
  } catch (const FatalError& error) {
    loaded.error = error.message;
  }
  return loaded;
}

// Numbers read one by one from bytes in memory until the end of the file.
struct Stream {
  std::vector<int> numbers;
  std::string error;
};

Stream read_all(const std::string& bytes, int limit = 100, std::size_t block = DrawingReader::block_size) {
  DrawingReader file = DrawingReader::from_bytes(bytes, nullptr, drawing_address::memory, block);
  Stream stream;
  try {
    for (int i = 0; i < limit; ++i) stream.numbers.push_back(read_drawing_number(file));
  } catch (const FatalError& error) {
    stream.error = error.message;
  }
  return stream;
}

// "d,d+1,d+2" for the drawings first to last.
std::string three_digit_file(int first, int last) {
  std::string text;
  for (int d = first; d <= last; ++d) {
    text += std::to_string(d) + "," + std::to_string(d + 1) + "," + std::to_string(d + 2) + "\n";
  }
  return text;
}
std::vector<int> three_digit_values(int first, int last) {
  std::vector<int> values;
  for (int d = first; d <= last; ++d) values.insert(values.end(), {d, d + 1, d + 2});
  return values;
}

// ------------------------------------------------------------ reading rules

enum class Kind { drawings, blocks };

struct RuleCase {
  const char* name;
  std::string text;  // "\n" stands for the line end under test
  Kind kind;
  int size;   // numbers per drawing, or the block size
  int count;  // drawings, or blocks
  std::vector<int> expected;
  std::string error;  // the fatal error instead of a table
};

void PrintTo(const RuleCase& c, std::ostream* out) { *out << c.name; }

// clang-format off
const RuleCase rule_cases[] = {
    {"commas", "1,2,3\n", Kind::drawings, 3, 1, {1, 2, 3}, ""},
    {"single_spaces", "1 2 3\n", Kind::drawings, 3, 1, {1, 2, 3}, ""},
    {"commas_with_spaces", "1 , 2 ,3  ,  4\n", Kind::drawings, 4, 1, {1, 2, 3, 4}, ""},
    {"spaces_before_line_end", "1 2 3   \n4 5 6\n", Kind::drawings, 3, 2, {1, 2, 3, 4, 5, 6}, ""},
    {"leading_spaces", "   1,2,3\n  4,5,6\n", Kind::drawings, 3, 2, {1, 2, 3, 4, 5, 6}, ""},
    {"blank_line_shifts_later_numbers", "1,2,3\n\n4,5,6\n7,8,9\n", Kind::drawings, 3, 3,
     {1, 2, 3, 0, 4, 5, 6, 7, 8}, ""},
    {"two_commas_give_0", "1,,2\n", Kind::drawings, 3, 1, {1, 0, 2}, ""},
    {"comma_at_line_end_gives_0", "1,2,\n3\n", Kind::drawings, 4, 1, {1, 2, 0, 3}, ""},
    {"four_numbers_shift_the_next_drawing", "1,2,3,4\n5,6,7\n", Kind::drawings, 3, 2,
     {1, 2, 3, 4, 5, 6}, ""},
    {"letter_x_reads_0", "7,x,9\n", Kind::drawings, 3, 1, {7, 0, 9}, ""},
    {"text_after_a_number_ignored", "7x,x7,12abc\n", Kind::drawings, 3, 1, {7, 0, 12}, ""},
    {"halves_to_even", "1.5,2.5,3.5,-2.5,0.5,2.51\n", Kind::drawings, 6, 1, {2, 2, 4, -2, 0, 3}, ""},
    {"exponents", "1E2,1D2,25e-1,1e,+7,-0\n", Kind::drawings, 6, 1, {100, 100, 2, 1, 7, 0}, ""},
    {"16_bit_limits", "32767,-32768\n", Kind::drawings, 2, 1, {32767, -32768}, ""},
    {"40000_overflows", "1,2,3\n40000,5,6\n", Kind::drawings, 3, 2, {}, "Overflow"},
    {"32768_overflows", "32768\n", Kind::drawings, 1, 1, {}, "Overflow"},
    {"tab_inside_12", "1\t2,3,4\n", Kind::drawings, 3, 1, {12, 3, 4}, ""},
    {"ctrl_z_ends_the_file", "1,2,3\n4,5,6\n\x1a" "7,8,9\n", Kind::drawings, 3, 2,
     {1, 2, 3, 4, 5, 6}, ""},
    {"ctrl_z_before_a_drawing_asked_for", "1,2,3\n4,5,6\n\x1a" "7,8,9\n", Kind::drawings, 3, 3, {},
     "Input past end of file"},
    {"ctrl_z_inside_a_field", "1,2,3\n4,5,6\x1a" "7\n", Kind::drawings, 3, 2, {1, 2, 3, 4, 5, 6}, ""},
    {"exactly_n_drawings", "1,2,3\n4,5,6\n7,8,9\n", Kind::drawings, 3, 3,
     {1, 2, 3, 4, 5, 6, 7, 8, 9}, ""},
    {"n_minus_1_drawings", "1,2,3\n4,5,6\n", Kind::drawings, 3, 3, {}, "Input past end of file"},
    {"last_line_without_line_end", "1,2,3\n4,5,6", Kind::drawings, 3, 2, {1, 2, 3, 4, 5, 6}, ""},
    {"more_drawings_than_asked", "1,2,3\n4,5,6\n7,8,9\n", Kind::drawings, 3, 1, {1, 2, 3}, ""},
    {"no_drawings_asked_of_an_empty_file", "", Kind::drawings, 6, 0, {}, ""},
    {"six_numbers", "3,11,19,25,38,44\n1,2,5,9,21,49\n", Kind::drawings, 6, 2,
     {3, 11, 19, 25, 38, 44, 1, 2, 5, 9, 21, 49}, ""},
    {"block_of_threes_reads_drawings_1_to_15", three_digit_file(1, 20), Kind::blocks, 3, 5,
     three_digit_values(1, 15), ""},
    {"block_of_twos", three_digit_file(1, 20), Kind::blocks, 2, 4, three_digit_values(1, 8), ""},
    {"block_of_threes_short_file", three_digit_file(1, 14), Kind::blocks, 3, 5, {},
     "Input past end of file"},
    {"no_blocks", "", Kind::blocks, 3, 0, {}, ""},
};
// clang-format on

// The line ends a file may have: CR LF as written on DOS, LF alone as
// written here, and a CR alone.
struct LineEnd {
  const char* name;
  const char* text;
};
const LineEnd line_ends[] = {{"cr_lf", "\r\n"}, {"lf", "\n"}, {"cr", "\r"}};

std::string with_line_ends(const std::string& text, const char* line_end) {
  std::string out;
  for (const char c : text) {
    if (c == '\n') {
      out += line_end;
    } else {
      out += c;
    }
  }
  return out;
}

class DrawingsReadingRules : public DrawingsFiles, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(DrawingsReadingRules, SameTableWithEveryLineEnd) {
  const RuleCase& c = GetParam();
  for (const LineEnd& line_end : line_ends) {
    SCOPED_TRACE(line_end.name);
    write_file("DATA", with_line_ends(c.text, line_end.text));
    const Loaded loaded =
        c.kind == Kind::drawings ? load_drawings("DATA", c.size, c.count) : load_blocks("DATA", c.size, c.count);
    EXPECT_EQ(loaded.error, c.error);
    if (c.error.empty()) {
      EXPECT_EQ(loaded.values, c.expected);
      EXPECT_TRUE(loaded.zeros_kept);
    }
    EXPECT_EQ(descriptors_open_on("DATA"), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Drawings, DrawingsReadingRules, ::testing::ValuesIn(rule_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The next number is read exactly where the last one stopped, also across a
// drawing: a block table and a drawings table of the same file both start
// from its first line.
TEST_F(DrawingsFiles, EachLoadReadsFromTheFirstLine) {
  write_file("data3", three_digit_file(1, 10));
  EXPECT_EQ(load_drawings("data3", 3, 4).values, three_digit_values(1, 4));
  EXPECT_EQ(load_blocks("DATA3", 3, 2).values, three_digit_values(1, 6));
  EXPECT_EQ(load_blocks("DATA3", 2, 1).values, three_digit_values(1, 2));
}

// ------------------------------------------------------------ one field

struct FieldCase {
  std::string field;
  int value;
  bool overflow;
};

// Control characters escaped and long fields cut short, so that the test
// list stays readable.
void PrintTo(const FieldCase& c, std::ostream* out) {
  *out << '"';
  for (std::size_t i = 0; i < c.field.size() && i < 40; ++i) {
    const auto ch = static_cast<unsigned char>(c.field[i]);
    if (ch < 32) {
      *out << "\\x"
           << "0123456789abcdef"[ch >> 4] << "0123456789abcdef"[ch & 15];
    } else {
      *out << c.field[i];
    }
  }
  *out << (c.field.size() > 40 ? "...\" (" : "\"");
  if (c.field.size() > 40) *out << c.field.size() << " characters)";
}

class DrawingsFieldValue : public ::testing::TestWithParam<FieldCase> {};

TEST_P(DrawingsFieldValue, ExactValueRoundedHalfToEven) {
  const FieldCase& c = GetParam();
  const FieldValue got = field_value(c.field);
  EXPECT_EQ(got.overflow, c.overflow);
  if (!c.overflow) {
    EXPECT_EQ(got.value, c.value);
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Drawings, DrawingsFieldValue,
    ::testing::Values(
        // No decimal part: 0.
        FieldCase{"", 0, false}, FieldCase{"x", 0, false}, FieldCase{"+", 0, false},
        FieldCase{"-", 0, false}, FieldCase{".", 0, false}, FieldCase{"--1", 0, false},
        FieldCase{".e5", 0, false}, FieldCase{"E5", 0, false},
        // The longest leading part, the rest ignored.
        FieldCase{"7x", 7, false}, FieldCase{"1.2.3", 1, false}, FieldCase{"12-3", 12, false},
        FieldCase{"1e", 1, false}, FieldCase{"1e+", 1, false}, FieldCase{"1e-x", 1, false},
        FieldCase{"1ex5", 1, false}, FieldCase{"5%", 5, false}, FieldCase{"&H10", 0, false},
        // Points and fractions.
        FieldCase{"1.", 1, false}, FieldCase{".6", 1, false}, FieldCase{"-.6", -1, false},
        FieldCase{"000000000000000000000012", 12, false},
        // Half to even, decided on the exact value.
        FieldCase{"0.5", 0, false}, FieldCase{"1.5", 2, false}, FieldCase{"2.5", 2, false},
        FieldCase{"3.5", 4, false}, FieldCase{"-2.5", -2, false}, FieldCase{"-3.5", -4, false},
        FieldCase{"2.50000000000000000001", 3, false}, FieldCase{"2.49999999999999999999", 2, false},
        FieldCase{"0.49999999999999999999", 0, false}, FieldCase{"12345.5", 12346, false},
        FieldCase{"12344.5", 12344, false},
        // Exponents with E or D, either case, signed.
        FieldCase{"1E2", 100, false}, FieldCase{"1d2", 100, false}, FieldCase{"1e+2", 100, false},
        FieldCase{"25E-1", 2, false}, FieldCase{"35D-1", 4, false}, FieldCase{"5e-1", 0, false},
        FieldCase{"6e-1", 1, false}, FieldCase{"1e-99999999999999999999", 0, false},
        FieldCase{"0e99999999999999999999", 0, false}, FieldCase{"123456789e-4", 12346, false},
        FieldCase{"0.000000000000000000000000000000000001e37", 10, false},
        FieldCase{"1.e4", 10000, false}, FieldCase{"3.2767E4", 32767, false},
        // Tabs and code 0 inside a field are ignored.
        FieldCase{"1\t2", 12, false}, FieldCase{std::string("1\0" "2", 3), 12, false},
        FieldCase{"\t-\t3", -3, false},
        // The 16-bit range, checked on the rounded value.
        FieldCase{"32767", 32767, false}, FieldCase{"-32768", -32768, false},
        FieldCase{"32767.49999999999999", 32767, false}, FieldCase{"-32768.5", -32768, false},
        FieldCase{"32767.5", 0, true}, FieldCase{"-32768.500001", 0, true},
        FieldCase{"32768", 0, true}, FieldCase{"-32769", 0, true}, FieldCase{"40000", 0, true},
        FieldCase{"99999", 0, true}, FieldCase{"100000", 0, true}, FieldCase{"1e5", 0, true},
        FieldCase{"1e99999999999999999999", 0, true},
        // Long digit strings.
        FieldCase{"1" + std::string(1'000'000, '0') + "e-1000000", 1, false},
        FieldCase{"0." + std::string(1'000'000, '0') + "1e1000001", 1, false},
        FieldCase{"2.5" + std::string(1'000'000, '0') + "1", 3, false},
        FieldCase{std::string(1'000'000, '9'), 0, true}));
// clang-format on

// ------------------------------------------------------------ the stream

struct StreamCase {
  const char* name;
  std::string bytes;
  std::vector<int> numbers;  // every number before the end of the file
};

void PrintTo(const StreamCase& c, std::ostream* out) { *out << c.name; }

class DrawingsStream : public ::testing::TestWithParam<StreamCase> {};

TEST_P(DrawingsStream, NumbersUpToTheEnd) {
  const StreamCase& c = GetParam();
  const Stream stream = read_all(c.bytes);
  EXPECT_EQ(stream.numbers, c.numbers);
  EXPECT_EQ(stream.error, "Input past end of file");
}

const std::string block_padding(DrawingReader::block_size - 2, ' ');

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Drawings, DrawingsStream,
    ::testing::Values(
        StreamCase{"empty", "", {}}, StreamCase{"spaces_only", "     ", {}},
        StreamCase{"ctrl_z_first", "\x1a" "1,2", {}},
        StreamCase{"one_number", "5", {5}},
        StreamCase{"empty_fields_before_end", ",,", {0, 0}},
        StreamCase{"blank_lines_crlf", "\r\n\r\n1", {0, 0, 1}},
        StreamCase{"blank_lines_lf", "\n\n1", {0, 0, 1}},
        // A separator made of spaces takes one comma or line end with it,
        // and only one.
        StreamCase{"space_comma_comma", "1 ,,2", {1, 0, 2}},
        StreamCase{"space_line_end_line_end", "1  \r\n\r\n2", {1, 0, 2}},
        StreamCase{"comma_space_comma", "1, ,2", {1, 0, 2}},
        // Mixed line ends: a line feed that does not directly follow the
        // carriage return ends a field of its own.
        StreamCase{"cr_lf_lf", "1\r\n\n2", {1, 0, 2}},
        StreamCase{"lf_cr_lf", "1\n\r\n2", {1, 0, 2}},
        StreamCase{"cr_cr", "1\r\r2", {1, 0, 2}},
        StreamCase{"cr_code_0_lf", std::string("1\r\0\n2", 5), {1, 0, 2}},
        // Code 0 is ignored inside a field but is no space.
        StreamCase{"code_0_field", std::string("1,\0,2", 5), {1, 0, 2}},
        StreamCase{"code_0_alone", std::string("\0", 1), {0}},
        StreamCase{"code_0_in_number", std::string("1\0" "2 3", 5), {12, 3}},
        // Tabs are no separators.
        StreamCase{"tab_field", "1,\t,2", {1, 0, 2}},
        StreamCase{"tab_before_number", "\t5 6", {5, 6}},
        // A CR LF split between two blocks of the file is one line end.
        StreamCase{"line_end_across_blocks", "1" + block_padding + "\r\n2", {1, 2}},
        StreamCase{"cr_lf_across_blocks_after_digits",
                   std::string(DrawingReader::block_size - 2, '0') + "1\r\n2", {1, 2}},
        StreamCase{"spaces_across_blocks", "1" + block_padding + "   ,2", {1, 2}},
        // A field longer than a block.
        StreamCase{"long_field", std::string(3 * DrawingReader::block_size, '0') + "7,8", {7, 8}},
        // (Not FF FE at the start: that is the UTF-16 mark.)
        StreamCase{"binary", std::string("\x80\xff\xfe\x01\x7f,3\x1a", 8), {0, 3}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// The same blocks read from a real file, whose reads end at block
// boundaries too.
TEST_F(DrawingsFiles, LineEndSplitBetweenTwoReadsOfTheFile) {
  write_file("DATA", "1" + block_padding + "\r\n2,3\r\n");
  EXPECT_EQ(load_drawings("DATA", 3, 1).values, (std::vector<int>{1, 2, 3}));
}

// ------------------------------------------------------------ beside the plain reader

// Random files made of the characters that matter to the rules, read by the
// block reader and by the plain getc reader: the same numbers and the same
// failure. Some files are longer than a block, so that every separator also
// falls on a block boundary now and then.
TEST(DrawingsEquivalence, SameNumbersAsThePlainReader) {
  static const char alphabet[] =
      "0123456789012345678901234567890123456789"
      ",,,,,,     \r\n\r\n\r\n\t..--++eEdDx\x1a";
  const std::size_t letters = sizeof alphabet;  // the terminating code 0 included
  for (unsigned seed = 1; seed <= 3000; ++seed) {
    std::mt19937 rng(seed);
    const std::size_t length = seed % 50 == 0 ? DrawingReader::block_size + rng() % 200 : rng() % 120;
    std::string bytes;
    for (std::size_t i = 0; i < length; ++i) {
      // Long runs of one character now and then: spaces, digits, line ends.
      const char c = alphabet[rng() % letters];
      const std::size_t run = rng() % 16 == 0 ? rng() % 8 : 1;
      bytes.append(run, c);
    }
    if (seed % 50 == 0)
      bytes.replace(0, DrawingReader::block_size - 3 - seed % 5, DrawingReader::block_size - 3 - seed % 5, ' ');
    const reference::Numbers expected = reference::read_numbers(bytes, 200);
    // In the blocks of a file, and in short blocks that put a boundary
    // inside every kind of separator and field.
    for (const std::size_t block : {DrawingReader::block_size, std::size_t{3} + seed % 5}) {
      const Stream got = read_all(bytes, 200, block);
      ASSERT_EQ(got.numbers, expected.values) << "seed " << seed << ", block " << block;
      ASSERT_EQ(got.error, expected.failure) << "seed " << seed << ", block " << block;
    }
  }
}

// ------------------------------------------------------------ UTF-16 files

// The bytes of a UTF-16 file: the byte-order mark (unless left out), then
// the code units.
std::string utf16_file(const std::u16string& text, bool little, bool mark = true) {
  std::string bytes = !mark ? "" : little ? "\xFF\xFE" : "\xFE\xFF";
  for (const char16_t unit : text) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    bytes += little ? std::string{low, high} : std::string{high, low};
  }
  return bytes;
}

// The same as for the plain reader, with files of UTF-16 text: the
// characters that matter to the rules, characters beyond one byte (some
// whose low or high byte is a separator, a digit or Ctrl-Z), surrogate
// pairs, surrogates on their own, and now and then a last odd byte.
TEST(DrawingsEquivalence, SameNumbersAsThePlainReaderForUtf16Files) {
  static const std::u16string alphabet =
      u"0123456789012345678901234567890123456789,,,,,,     \r\n\r\n\r\n\t..--++eEdDx\x1a\u00e9"
      u"\u012c\u0d0a\u3120\u3031\u1a00\u001a\u0661\uff11\ufeff";
  static const char16_t surrogates[] = {0xD83D, 0xDE00, 0xDBFF, 0xDFFF, 0xD800, 0xDC00};
  for (unsigned seed = 1; seed <= 3000; ++seed) {
    std::mt19937 rng(seed);
    const std::size_t length = seed % 100 == 0 ? DrawingReader::block_size / 2 + rng() % 200 : rng() % 120;
    std::u16string text;
    for (std::size_t i = 0; i < length; ++i) {
      switch (rng() % 12) {
        case 0: text += surrogates[rng() % std::size(surrogates)]; break;
        case 1:
          text += u"\U0001F600";  // a pair
          break;
        case 2: text += char16_t{0}; break;
        default: text += alphabet[rng() % alphabet.size()];
      }
    }
    // Every third file without its mark: read as UTF-16 text only when no
    // character beyond one byte stands in its first block.
    std::string bytes = utf16_file(text, seed % 2 == 0, seed % 3 != 0);
    if (seed % 7 == 0) bytes += static_cast<char>(rng() % 256);  // an odd byte count
    const reference::Numbers expected = reference::read_numbers(bytes, 200);
    for (const std::size_t block : {DrawingReader::block_size, std::size_t{3} + seed % 6}) {
      const Stream got = read_all(bytes, 200, block);
      ASSERT_EQ(got.numbers, expected.values) << "seed " << seed << ", block " << block;
      ASSERT_EQ(got.error, expected.failure) << "seed " << seed << ", block " << block;
    }
  }
}

struct Utf16Case {
  const char* name;
  std::u16string text;
  std::string tail;          // bytes after the code units (an odd one)
  std::vector<int> numbers;  // every number before the end of the file
};

void PrintTo(const Utf16Case& c, std::ostream* out) { *out << c.name; }

class DrawingsUtf16 : public ::testing::TestWithParam<Utf16Case> {};

// The text is read by the same rules as a plain file, in either byte order
// and wherever the block boundaries fall.
TEST_P(DrawingsUtf16, ReadAsTheTextItHolds) {
  const Utf16Case& c = GetParam();
  for (const bool little : {true, false}) {
    for (const std::size_t block : {DrawingReader::block_size, std::size_t{3}, std::size_t{4}, std::size_t{7}}) {
      SCOPED_TRACE(std::string(little ? "little" : "big") + " endian, block " + std::to_string(block));
      const Stream stream = read_all(utf16_file(c.text, little) + c.tail, 100, block);
      EXPECT_EQ(stream.numbers, c.numbers);
      EXPECT_EQ(stream.error, "Input past end of file");
    }
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Drawings, DrawingsUtf16,
    ::testing::Values(
        Utf16Case{"drawings_with_cr_lf", u"3,11,19,25,38,44\r\n1,2,5,9,21,49\r\n", "",
                  {3, 11, 19, 25, 38, 44, 1, 2, 5, 9, 21, 49}},
        Utf16Case{"spaces_and_a_blank_line", u"1 2  3\r\n\r\n4 , 5\n6", "", {1, 2, 3, 0, 4, 5, 6}},
        Utf16Case{"rounding_and_overflow_rules", u"2.5,1E2,7x\r\n", "", {2, 100, 7}},
        Utf16Case{"only_the_mark", u"", "", {}},
        // Characters beyond one byte are no digits, nor the separator or
        // end their low or high byte would be on its own.
        Utf16Case{"digits_of_other_scripts", u"7,\u0661,\uff19,9", "", {7, 0, 0, 9}},
        Utf16Case{"low_byte_of_a_comma", u"1\u012c2,3", "", {1, 3}},
        Utf16Case{"bytes_of_a_line_end_and_a_space", u"1\u0d0a2\u3120" u"3,4", "", {1, 4}},
        Utf16Case{"byte_of_ctrl_z", u"1,2\u011a,3\u1a00", "", {1, 2, 3}},
        Utf16Case{"latin_1_letter", u"\u00e9,3", "", {0, 3}},
        Utf16Case{"a_later_mark", u"12,\ufeff" u"5", "", {12, 0}},
        // The characters of the rules themselves.
        Utf16Case{"ctrl_z_ends_the_file", u"1,2\u001a,3", "", {1, 2}},
        Utf16Case{"code_0_dropped", std::u16string{u'1', 0, u'2', u',', u'3'}, "", {12, 3}},
        // A pair of surrogates is one character; one on its own is one too,
        // and takes nothing after it with it.
        Utf16Case{"surrogate_pair", u"5\U0001F600,6,\U0001F600" u"7", "", {5, 6, 0}},
        Utf16Case{"lone_surrogates",
                  std::u16string(u"1") + char16_t{0xD83D} + u"2," + char16_t{0xDE00} + u",3," +
                      char16_t{0xD800} + u",7",
                  "", {1, 0, 3, 0, 7}},
        Utf16Case{"high_surrogate_at_the_end", std::u16string(u"4,") + char16_t{0xDBFF}, "", {4, 0}},
        // A last byte without its partner is one broken character.
        Utf16Case{"odd_byte_after_a_comma", u"1,2,", "3", {1, 2, 0}},
        Utf16Case{"odd_byte_after_a_number", u"1,2", std::string(1, '\0'), {1, 2}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// Without a byte-order mark, a code 0 in every other byte of the first
// block makes a file UTF-16 text all the same, in the byte order where the
// code 0 stands; anything else is read as bytes, code 0 dropped.
TEST(DrawingsUtf16WithoutMark, ACodeZeroInEveryOtherByteIsUtf16) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<int> numbers;
  } cases[] = {
      {"little endian", utf16_file(u"3,11,19\r\n1,2,5\r\n", true, false), {3, 11, 19, 1, 2, 5}},
      {"big endian", utf16_file(u"3,11,19\r\n1,2,5\r\n", false, false), {3, 11, 19, 1, 2, 5}},
      // U+3400 is the bytes 0 and '4': the file is read as bytes, and the
      // second field is 45 (as UTF-16 text it would be 0).
      {"a character of two bytes in the first block",
       utf16_file(u"12,\u3400"
                  u"5",
                  true, false),
       {12, 45}},
      {"one byte of a little endian file", std::string("7"), {7}},
      {"code 0 only", std::string(4, '\0'), {0}},
  };
  for (const Case& c : cases) {
    for (const std::size_t block : {DrawingReader::block_size, std::size_t{3}, std::size_t{5}}) {
      SCOPED_TRACE(std::string(c.name) + ", block " + std::to_string(block));
      const Stream stream = read_all(c.bytes, 100, block);
      EXPECT_EQ(stream.numbers, c.numbers);
      EXPECT_EQ(stream.error, "Input past end of file");
    }
  }
}

// Read from a file: the note says that it is read as UTF-16 text (after the
// note on other files of the name, which it repeats), once for all the
// tables read from it, and only when something is read.
TEST_F(DrawingsFiles, AUtf16FileIsReadAsItsTextWithANote) {
  struct Case {
    const char* name;
    bool little;
    bool other_file;  // an older "Data" beside it
    int count;
    std::vector<std::string> notes;
    bool mark = true;
  };
  // clang-format off
  const Case cases[] = {
      {"little endian", true, false, 2, {" Reading the file DATA as UTF-16 text"}},
      {"big endian", false, false, 2, {" Reading the file DATA as UTF-16 text"}},
      {"little endian without a mark", true, false, 2, {" Reading the file DATA as UTF-16 text"}, false},
      {"big endian without a mark", false, false, 2, {" Reading the file DATA as UTF-16 text"}, false},
      {"beside another file", true, true, 2,
       {" Reading the file DATA (not Data)", " Reading the file DATA (not Data) as UTF-16 text"}},
      {"nothing read", true, false, 0, {}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write_file("DATA", utf16_file(u"3,11,19\r\n1,2,5\r\n4,4,4\r\n", c.little, c.mark));
    if (c.other_file) write_file("Data", "9,9,9\r\n");
    TestPlatform test;
    Console console(test.platform(), "DORVAN");
    ConsoleLoadHost host(console);
    DrawingsSource source = find_drawings_file(host, "DATA");
    DrawingsTable drawings = allocate_drawings_table(3, c.count);
    BlockTable threes = allocate_block_table(3, c.count / 2);
    BlockTable twos = allocate_block_table(2, c.count / 2);
    load_drawings_table(host, source, drawings);
    load_block_table(host, source, threes);
    load_block_table(host, source, twos);
    EXPECT_EQ(test.display.short_notes, c.notes);
    if (c.count > 0) {
      EXPECT_EQ(drawings.at(2, 1), 1);
      EXPECT_EQ(drawings.at(2, 3), 5);
      EXPECT_EQ(twos.at(1, 2, 2), 2);
    }
    std::filesystem::remove("Data");
  }
  // A plain file has no such note.
  write_file("DATA", "3,11,19\r\n");
  TestPlatform test;
  Console console(test.platform(), "TAMBER");
  DrawingsTable table = allocate_drawings_table(3, 1);
  ConsoleLoadHost host(console);
  load_drawings_table(host, "DATA", table);
  EXPECT_TRUE(test.display.short_notes.empty());
}

// ------------------------------------------------------------ opening

TEST(DrawingsFileName, ExactFirstThenFirstInByteOrder) {
  EXPECT_EQ(choose_file_name("DATA", {"data", "DATA", "Data"}), "DATA");
  EXPECT_EQ(choose_file_name("DATA", {"data", "Data", "dATA"}), "Data");
  EXPECT_EQ(choose_file_name("data3", {"Data3", "DATA3"}), "DATA3");
  EXPECT_EQ(choose_file_name("DATA", {"DATA3", "DAT", "DATA.txt", "other"}), "");
  EXPECT_EQ(choose_file_name("DATA", {}), "");
  // Letters only: other bytes must be equal.
  EXPECT_EQ(choose_file_name("DATA", {"D\xc1TA"}), "");
}

struct CaseFileSet {
  const char* name;
  std::vector<const char*> files;  // each holds its own index + 1
  const char* asked;
  int expected_index;
};

void PrintTo(const CaseFileSet& c, std::ostream* out) { *out << c.name; }

class DrawingsOpenCase : public DrawingsFiles, public ::testing::WithParamInterface<CaseFileSet> {};

TEST_P(DrawingsOpenCase, FindsTheFileWhateverTheLetterCase) {
  const CaseFileSet& c = GetParam();
  for (std::size_t i = 0; i < c.files.size(); ++i) {
    write_file(c.files[i], std::to_string(i + 1) + "\r\n");
  }
  const Loaded loaded = load_drawings(c.asked, 1, 1);
  ASSERT_EQ(loaded.error, "");
  EXPECT_EQ(loaded.values, std::vector<int>{c.expected_index + 1});
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Drawings, DrawingsOpenCase,
    ::testing::Values(CaseFileSet{"upper_asked_lower_present", {"data"}, "DATA", 0},
                      CaseFileSet{"lower_asked_upper_present", {"DATA3"}, "data3", 0},
                      CaseFileSet{"mixed_case_present", {"Data"}, "DATA", 0},
                      CaseFileSet{"exact_match_first", {"data", "DATA", "Data"}, "data", 0},
                      CaseFileSet{"exact_match_first_upper", {"data", "DATA", "Data"}, "DATA", 1},
                      CaseFileSet{"first_in_byte_order", {"data", "dAtA", "Data"}, "DATA", 2},
                      CaseFileSet{"other_names_not_taken", {"DATA3", "data"}, "DATA", 1}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(DrawingsFiles, AByteOrderMarkAtTheStartIsPassedOver) {
  write_file("DATA",
             "\xEF\xBB\xBF"
             "12,2,3\r\n\xEF\xBB\xBF"
             "5\r\n");
  // Only at the start: later it is a field without a number, which reads as 0
  // and takes the 5 with it as its rest.
  EXPECT_EQ(load_drawings("DATA", 4, 1).values, (std::vector<int>{12, 2, 3, 0}));
}

TEST_F(DrawingsFiles, AFileOfNothingButTheMarkIsEmpty) {
  write_file("DATA", "\xEF\xBB\xBF");
  EXPECT_EQ(load_drawings("DATA", 1, 1).error, "Input past end of file");
  DrawingReader memory = DrawingReader::from_bytes("\xEF\xBB\xBF", nullptr);
  EXPECT_THROW(read_drawing_number(memory), FatalError);
}

TEST_F(DrawingsFiles, AFileIsTakenBeforeADirectoryOfTheName) {
  ASSERT_EQ(::mkdir("DATA", 0755), 0);
  write_file("data", "7\r\n");
  EXPECT_EQ(load_drawings("DATA", 1, 1).values, std::vector<int>{7});
}

TEST_F(DrawingsFiles, LinkToARegularFileIsRead) {
  write_file("drawings.txt", "4,5,6\n");
  ASSERT_EQ(::symlink("drawings.txt", "data"), 0);
  EXPECT_EQ(load_drawings("DATA", 3, 1).values, (std::vector<int>{4, 5, 6}));
}

// ------------------------------------------------------------ the fatal error report

#if defined(__SANITIZE_ADDRESS__)
#define DRAWINGS_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DRAWINGS_UNDER_ASAN 1
#endif
#endif

// What a case leaves in the test's directory before the program runs: files,
// links, a process holding a file; or the reason the case cannot run here.
class Scene {
 public:
  explicit Scene(const testkit::TemporaryWorkingDirectory& directory) : directory_(directory) {}
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene() {
    if (holder_ > 0) {
      ::kill(holder_, SIGKILL);
      ::waitpid(holder_, nullptr, 0);
    }
  }

  void write(const std::string& name, const std::string& contents) const { directory_.write_file(name, contents); }

  // Another process holds the file for its own exclusive use, with a write
  // lease (which refuses the open even to root), until the scene ends.
  // False when leases are not available here.
  bool lease(const char* name) {
    int ready[2];
    if (::pipe(ready) != 0) return false;
    holder_ = ::fork();
    if (holder_ == 0) {
      ::signal(SIGIO, SIG_IGN);  // the kernel's request to give the lease up
      const int fd = ::open(name, O_WRONLY);
      const char result = fd >= 0 && ::fcntl(fd, F_SETLEASE, F_WRLCK) == 0 ? 'y' : 'n';
      (void)!::write(ready[1], &result, 1);
      ::pause();
      ::_exit(0);
    }
    char result = 0;
    if (holder_ > 0) (void)!::read(ready[0], &result, 1);
    ::close(ready[0]);
    ::close(ready[1]);
    return result == 'y';
  }

  std::string skip;  // not empty: why the case cannot run here

 private:
  const testkit::TemporaryWorkingDirectory& directory_;
  pid_t holder_ = -1;
};

// One way a load or an allocation fails, and the report it gives.
struct ReportCase {
  const char* name;
  const char* program;                  // the module the report names
  std::function<void(Scene&)> prepare;  // may be empty
  std::function<void(Console&)> body;   // runs after "RETRIEVING DATA..."
  std::string line;                     // the report, on row 13
  const char* missing = nullptr;        // a file not found: the name asked for,
  const char* example = nullptr;        // and the example named after the end
  const char* empty_will_do = nullptr;  // the line between them when no drawings are asked
  const char* cause = nullptr;          // otherwise the system's cause told after the end
};

void PrintTo(const ReportCase& c, std::ostream* out) { *out << c.name; }

// Whether an example file of this name is in one of the folders the
// programs of this build look in.
bool example_in_reach(const std::string& name) {
  const std::string places = LOTTO_EXAMPLE_DIRS;
  for (std::size_t start = 0; start <= places.size();) {
    const std::size_t end = std::min(places.find(':', start), places.size());
    if (end > start && std::filesystem::is_regular_file(places.substr(start, end - start) + "/" + name)) return true;
    start = end + 1;
  }
  return false;
}

// While one lives, the process can open no more files: its limit stands at
// its lowest free descriptor.
class OpenFilesUsedUp {
 public:
  OpenFilesUsedUp() {
    ::getrlimit(RLIMIT_NOFILE, &kept_);
    const int lowest_free = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ::close(lowest_free);
    const rlimit none_more{static_cast<rlim_t>(lowest_free), kept_.rlim_max};
    ::setrlimit(RLIMIT_NOFILE, &none_more);
  }
  ~OpenFilesUsedUp() { ::setrlimit(RLIMIT_NOFILE, &kept_); }
  OpenFilesUsedUp(const OpenFilesUsedUp&) = delete;
  OpenFilesUsedUp& operator=(const OpenFilesUsedUp&) = delete;

 private:
  rlimit kept_{};
};

std::function<void(Console&)> load(const char* name, int count) {
  return [=](Console& console) {
    DrawingsTable table = allocate_drawings_table(6, count);
    ConsoleLoadHost host(console);
    load_drawings_table(host, name, table);
  };
}

std::function<void(Console&)> load_blocks(const char* name, int block_size, int count) {
  return [=](Console& console) {
    BlockTable table = allocate_block_table(block_size, count);
    ConsoleLoadHost host(console);
    load_block_table(host, name, table);
  };
}

// The report as the program runner shows it on the screen: the program
// printed "RETRIEVING DATA..." on row 12 first; the report's line end takes
// the message to row 13, and the key prompt follows an empty row 14. The
// user answers the report's key wait, and the program ends with status 1.
class DrawingsErrorReport : public DrawingsFiles, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(DrawingsErrorReport, ShowsTheReportAndWaitsForAKey) {
  const ReportCase& c = GetParam();
  Scene scene(directory_);
  if (c.prepare) c.prepare(scene);
  if (HasFatalFailure()) return;
  if (!scene.skip.empty()) GTEST_SKIP() << scene.skip;

  TestPlatform test;
  test.keyboard.type("x");
  const Outcome outcome = testkit::run_scenario(test, c.program, [&](Console& console) {
    console.locate(12, 30);
    console.print("RETRIEVING DATA...");
    c.body(console);
    console.print_line("LOADED");
  });
  EXPECT_EQ(outcome.status, std::optional<int>(1));
  EXPECT_EQ(outcome.row(12), std::string(29, ' ') + "RETRIEVING DATA...");
  EXPECT_EQ(outcome.row(13), c.line);
  EXPECT_EQ(outcome.row(14), "");
  EXPECT_EQ(outcome.row(15), "Hit any key to return to system");
  EXPECT_EQ(outcome.row(16), "");
  EXPECT_TRUE(test.keyboard.empty());

  std::string program = c.program;
  for (char& letter : program) letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  if (c.missing == nullptr) {
    // Once the program has ended, what the system said, where it said
    // anything.
    const std::vector<std::string> told =
        c.cause ? std::vector<std::string>{program + ": " + c.cause} : std::vector<std::string>{};
    EXPECT_EQ(test.display.told_after_end, told);
    return;
  }
  // Once the program has ended: where the file was looked for, that an
  // empty file will do when no drawings are asked, and an example of one
  // (the examples installed, or those beside the sources), whatever the
  // case of its name; without an example in reach (a package built before
  // it is installed), the lines before it alone.
  ASSERT_EQ(test.display.told_after_end.size(), 1u);
  const std::string& advice = test.display.told_after_end[0];
  char here[4096];
  ASSERT_NE(::getcwd(here, sizeof here), nullptr);
  std::string first = program + ": there is no file " + c.missing + " (in any letter case) in " + std::string(here);
  if (c.empty_will_do != nullptr) first += "\n" + program + ": " + c.empty_will_do;
  if (!example_in_reach(c.example)) {
    EXPECT_EQ(advice, first);
    return;
  }
  ASSERT_EQ(advice.substr(0, first.size() + 1), first + "\n");
  const std::string second = program + ": an example with made-up drawings: ";
  ASSERT_EQ(advice.substr(first.size() + 1, second.size()), second);
  const std::string example = advice.substr(first.size() + 1 + second.size());
  const std::string ending = std::string("/examples/") + c.example;
  ASSERT_GE(example.size(), ending.size());
  EXPECT_EQ(example.substr(example.size() - ending.size()), ending);
  EXPECT_EQ(::access(example.c_str(), R_OK), 0);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Drawings, DrawingsErrorReport,
    ::testing::Values(
        ReportCase{"MissingFile", "TAMBER", nullptr, load("DATA", 10),
                   "File not found in module TAMBER   at address 2C10:0110", "DATA", "DATA"},
        ReportCase{"MissingFileWithNoDrawingsAsked", "TAMBER",
                   [](Scene& s) { s.write("DATA3", "1,2,3\r\n"); },  // not the name asked for
                   load("DATA", 0), "File not found in module TAMBER   at address 2C10:0110", "DATA", "DATA",
                   "a run that uses no past drawings reads the file all the same; an empty one will do (: > DATA)"},
        ReportCase{"MissingFileForNoBlocks", "DORVAN", nullptr, load_blocks("DATA3", 2, 0),
                   "File not found in module DORVAN   at address 2C20:0110", "DATA3", "data3",
                   "a run that uses no past drawings reads the file all the same; an empty one will do (: > DATA3)"},
        ReportCase{"MissingFileForABlockTable", "DORVAN", nullptr, load_blocks("DATA3", 3, 5),
                   "File not found in module DORVAN   at address 2C20:0110", "DATA3", "data3"},
        ReportCase{"DanglingLink", "TAMBER", [](Scene&) { ASSERT_EQ(::symlink("nowhere", "DATA"), 0); },
                   load("DATA", 1), "File not found in module TAMBER   at address 2C10:0110", "DATA", "DATA"},
        ReportCase{"Directory", "TAMBER", [](Scene&) { ASSERT_EQ(::mkdir("data", 0755), 0); }, load("DATA", 1),
                   "Path/File access error in module TAMBER   at address 2C10:0130", nullptr, nullptr, nullptr,
                   "data: Is a directory"},
        ReportCase{"LinkToADevice", "TAMBER", [](Scene&) { ASSERT_EQ(::symlink("/dev/zero", "DATA"), 0); },
                   load("DATA", 1), "Path/File access error in module TAMBER   at address 2C10:0130", nullptr,
                   nullptr, nullptr, "DATA: not a regular file"},
        // Nobody writes into the FIFO: opening it must not wait for a writer.
        ReportCase{"Fifo", "TAMBER", [](Scene&) { ASSERT_EQ(::mkfifo("DATA", 0644), 0); }, load("DATA", 1),
                   "Path/File access error in module TAMBER   at address 2C10:0130", nullptr, nullptr, nullptr,
                   "DATA: not a regular file"},
        // The process has used up its open files (ulimit -n).
        ReportCase{"OpenFilesUsedUp", "DORVAN", [](Scene& s) { s.write("data3", three_digit_file(1, 3)); },
                   [](Console& console) {
                     // The host comes first: the undefined behaviour
                     // sanitizer checks the type of an object with virtual
                     // functions, the first time it meets one, through a
                     // pipe, which it could not open once the files are
                     // used up.
                     ConsoleLoadHost host(console);
                     DrawingsTable table = allocate_drawings_table(6, 1);
                     const OpenFilesUsedUp used_up;
                     load_drawings_table(host, "data3", table);
                   },
                   "Path/File access error in module DORVAN   at address 2C10:0130", nullptr, nullptr, nullptr,
                   "data3: Too many open files"},
        ReportCase{"FileLeasedByAnotherProcess", "TAMBER",
                   [](Scene& s) {
                     s.write("DATA", "1,2,3,4,5,6\r\n");
                     if (!s.lease("DATA")) s.skip = "file leases are not available here";
                   },
                   load("DATA", 1), "Permission denied in module TAMBER   at address 2C10:0120", nullptr, nullptr, nullptr,
                   "DATA: Resource temporarily unavailable"},
        // Root reads every file, so this one needs an ordinary user.
        ReportCase{"FileWithoutReadPermission", "TAMBER",
                   [](Scene& s) {
                     if (::geteuid() == 0) {
                       s.skip = "root may read any file";
                       return;
                     }
                     s.write("DATA", "1,2,3,4,5,6\r\n");
                     ASSERT_EQ(::chmod("DATA", 0), 0);
                   },
                   load("DATA", 1), "Permission denied in module TAMBER   at address 2C10:0120", nullptr, nullptr, nullptr,
                   "DATA: Permission denied"},
        ReportCase{"ShortFile", "TAMBER",
                   [](Scene& s) { s.write("DATA", "1,2,3,4,5,6\r\n7,8,9,10,11,12\r\n"); }, load("DATA", 3),
                   "Input past end of file in module TAMBER   at address 2C10:0210"},
        ReportCase{"ShortFileForABlockTable", "DORVAN", [](Scene& s) { s.write("data3", three_digit_file(1, 14)); },
                   load_blocks("DATA3", 3, 5), "Input past end of file in module DORVAN   at address 2C20:0210"},
        ReportCase{"NumberBeyond16Bits", "TAMBER",
                   [](Scene& s) { s.write("DATA", "1,2,3,4,5,6\r\n7,8,40000,10,11,12\r\n"); }, load("DATA", 2),
                   "Overflow in module TAMBER   at address 2C10:0220"},
        ReportCase{"NegativeCount", "TAMBER", [](Scene& s) { s.write("DATA", "1,2,3,4,5,6\r\n"); },
                   load("DATA", -1), "Subscript out of range in module TAMBER   at address 2C30:0310"},
        ReportCase{"BlockTableBeyond65536Bytes", "DORVAN", nullptr, [](Console&) { allocate_block_table(3, 8192); },
                   "Subscript out of range in module DORVAN   at address 2C40:0310"},
        // More memory than the machine can address.
        ReportCase{"OutOfMemory", "TAMBER",
                   [](Scene& s) {
#ifdef DRAWINGS_UNDER_ASAN
                     s.skip = "the address sanitizer ends the program on an impossible allocation";
#else
                     (void)s;
#endif
                   },
                   [](Console&) { allocate_drawings_table(INT_MAX, 32767); },
                   "Out of memory in module TAMBER   at address 2C30:0320"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// ------------------------------------------------------------ table sizes

struct SizeCase {
  Kind kind;
  int size;
  int count;
  bool fits;
};

void PrintTo(const SizeCase& c, std::ostream* out) {
  *out << (c.kind == Kind::drawings ? "drawings " : "blocks ") << c.size << " x " << c.count;
}

class DrawingsTableSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(DrawingsTableSize, LimitOf65536BytesPerArray) {
  const SizeCase& c = GetParam();
  std::string error;
  try {
    if (c.kind == Kind::drawings) {
      const DrawingsTable table = allocate_drawings_table(c.size, c.count);
      EXPECT_EQ(table.count(), c.count);
      EXPECT_EQ(table.positions(), c.size);
      if (c.count >= 0) {
        EXPECT_EQ(table.at(c.count, c.size), 0);
      }
    } else {
      const BlockTable table = allocate_block_table(c.size, c.count);
      EXPECT_EQ(table.count(), c.count);
      EXPECT_EQ(table.block_size(), c.size);
      EXPECT_EQ(table.at(c.count, c.size, 3), 0);
    }
  } catch (const FatalError& fatal) {
    error = fatal.message;
  }
  EXPECT_EQ(error, c.fits ? "" : "Subscript out of range");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Drawings, DrawingsTableSize,
    ::testing::Values(SizeCase{Kind::drawings, 6, 0, true}, SizeCase{Kind::drawings, 6, 32767, true},
                      SizeCase{Kind::drawings, 3, 32767, true},
                      SizeCase{Kind::drawings, 6, 32768, false},
                      SizeCase{Kind::drawings, 6, -1, false},
                      SizeCase{Kind::drawings, 6, INT_MIN, false},
                      SizeCase{Kind::drawings, 6, INT_MAX, false},
                      SizeCase{Kind::blocks, 3, 0, true}, SizeCase{Kind::blocks, 3, 8191, true},
                      SizeCase{Kind::blocks, 3, 8192, false}, SizeCase{Kind::blocks, 2, 10921, true},
                      SizeCase{Kind::blocks, 2, 10922, false}, SizeCase{Kind::blocks, 3, -1, false},
                      SizeCase{Kind::blocks, 3, INT_MAX, false},
                      SizeCase{Kind::blocks, -1, 5, false}));
// clang-format on

// ------------------------------------------------------------ F10 during a load

// How far this process has read the file, by the one descriptor it has
// open on it; none when it has none open.
std::optional<long> read_position(const std::string& path) {
  const std::string wanted = std::filesystem::canonical(path).string();
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    if (std::filesystem::read_symlink(entry.path(), error) != wanted || error) continue;
    std::ifstream info("/proc/self/fdinfo/" + entry.path().filename().string());
    for (std::string field; info >> field;)
      if (field == "pos:" && info >> field) return std::stol(field);
  }
  return std::nullopt;
}

class DrawingsRestart : public DrawingsFiles {
 protected:
  // Loads `count` drawings of six from DATA with F10 typed once the load
  // has read from the file; the run-again box stands in as a handler that
  // restarts at once. How far the file was read when the box came, or none
  // when the load was not interrupted.
  std::optional<long> interrupted_at(int count) {
    TestPlatform test;
    test.keyboard.f10_when([] { return read_position("DATA").value_or(0) > 0; });
    Console console(test.platform(), "TAMBER");
    std::optional<long> at;
    console.enable_f10([&] {
      at = read_position("DATA");
      throw Restart{};
    });
    try {
      DrawingsTable table = allocate_drawings_table(6, count);
      ConsoleLoadHost host(console);
      load_drawings_table(host, "DATA", table);
    } catch (const Restart&) {
      return at;
    }
    return std::nullopt;
  }
};

TEST_F(DrawingsRestart, InterruptedLoadClosesTheFile) {
  std::string text;
  for (int i = 0; i < 1000; ++i) text += "1,2,3,4,5,6\r\n";
  write_file("DATA", text);
  EXPECT_TRUE(interrupted_at(1000));
  EXPECT_EQ(descriptors_open_on("DATA"), 0);
  // The next run opens and loads the file afresh.
  EXPECT_EQ(load_drawings("DATA", 6, 1000).values.size(), 6000u);
}

// A single field of four megabytes still lets F10 through long before its end.
TEST_F(DrawingsRestart, F10InsideAVeryLongField) {
  write_file("DATA", std::string(4 << 20, '0') + "1,2,3,4,5,6\r\n");
  const std::optional<long> at = interrupted_at(1);
  ASSERT_TRUE(at);
  EXPECT_LT(*at, 1 << 20);
  EXPECT_EQ(descriptors_open_on("DATA"), 0);
  EXPECT_EQ(load_drawings("DATA", 6, 1).values, (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

// A line of a megabyte of spaces and commas: every number polls.
TEST_F(DrawingsRestart, F10InsideAMegabyteLine) {
  write_file("DATA", std::string(1 << 20, ',') + "\r\n");
  const std::optional<long> at = interrupted_at(30000);
  ASSERT_TRUE(at);
  EXPECT_LT(*at, 1 << 18);
  EXPECT_EQ(descriptors_open_on("DATA"), 0);
}

}  // namespace

}  // namespace drawings
