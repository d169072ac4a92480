#pragma once
// A straightforward reader of drawings files: one getc_unlocked per
// character (the file is this reader's alone, so the stream's lock is not
// taken), the whole field collected in a string and converted afterwards (a
// UTF-16 file decoded as a whole first). It follows
// the same rules as drawings::DrawingReader and serves as the reference in the
// equivalence test, the fuzz target and the benchmark.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace drawings::reference {

struct Failure {
  std::string message;
};

class Reader {
 public:
  explicit Reader(std::FILE* file) : file_(file) {}

  // One number; throws Failure{"Input past end of file" or "Overflow"}.
  std::int16_t read() {
    int c = get();
    while (c == ' ') c = get();
    if (c == EOF) throw Failure{"Input past end of file"};
    if (c == ',' || c == '\n') return 0;
    if (c == '\r') {
      if (peek() == '\n') get();
      return 0;
    }
    std::string field;
    for (;;) {
      if (c != '\t' && c != 0) field += static_cast<char>(c);
      c = get();
      if (c == EOF || c == ',' || c == '\n') break;
      if (c == '\r') {
        if (peek() == '\n') get();
        break;
      }
      if (c == ' ') {
        while (peek() == ' ') get();
        c = peek();
        if (c == ',' || c == '\n') {
          get();
        } else if (c == '\r') {
          get();
          if (peek() == '\n') get();
        }
        break;
      }
    }
    return convert(field);
  }

  // The value of a field: the leading decimal part, exact, rounded half to
  // even, within 16 bits.
  static std::int16_t convert(const std::string& field) {
    std::size_t i = 0;
    bool negative = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
    std::string digits;
    long long point = 0;  // digits before the decimal point
    while (i < field.size() && is_digit(field[i])) {
      digits += field[i++];
      ++point;
    }
    if (i < field.size() && field[i] == '.') {
      ++i;
      while (i < field.size() && is_digit(field[i])) digits += field[i++];
    }
    if (digits.empty()) return 0;
    if (i < field.size() && (field[i] == 'E' || field[i] == 'e' || field[i] == 'D' || field[i] == 'd')) {
      std::size_t j = i + 1;
      bool exponent_negative = false;
      if (j < field.size() && (field[j] == '+' || field[j] == '-')) exponent_negative = field[j++] == '-';
      if (j < field.size() && is_digit(field[j])) {
        long long exponent = 0;
        while (j < field.size() && is_digit(field[j])) {
          exponent = exponent * 10 + (field[j++] - '0');
          if (exponent > 1'000'000'000'000LL) exponent = 1'000'000'000'000LL;
        }
        point += exponent_negative ? -exponent : exponent;
      }
    }
    std::size_t first = 0;
    while (first < digits.size() && digits[first] == '0') {
      ++first;
      --point;
    }
    digits.erase(0, first);
    if (digits.empty()) return 0;
    if (point > 5) throw Failure{"Overflow"};
    if (point < 0) return 0;
    long magnitude = 0;
    for (long long k = 0; k < point; ++k) {
      magnitude = magnitude * 10 + (k < static_cast<long long>(digits.size()) ? digits[k] - '0' : 0);
    }
    const std::string rest = static_cast<std::size_t>(point) < digits.size() ? digits.substr(point) : "";
    if (!rest.empty()) {
      const bool more = rest.find_first_not_of('0', 1) != std::string::npos;
      if (rest[0] > '5' || (rest[0] == '5' && (more || magnitude % 2 == 1))) ++magnitude;
    }
    if (negative) magnitude = -magnitude;
    if (magnitude < -32768 || magnitude > 32767) throw Failure{"Overflow"};
    return static_cast<std::int16_t>(magnitude);
  }

 private:
  static bool is_digit(char c) { return c >= '0' && c <= '9'; }
  int get() {
    if (ended_) return EOF;
    const int c = getc_unlocked(file_);
    if (c == EOF || c == 26) {
      ended_ = true;
      return EOF;
    }
    return c;
  }
  int peek() {
    if (ended_) return EOF;
    const int c = get();
    if (c != EOF) std::ungetc(c, file_);
    return c;
  }

  std::FILE* file_;
  bool ended_ = false;
};

// Whether bytes without a byte-order mark are UTF-16 text: in the first
// 64 KiB, every unit's byte at `zero` (0 or 1) is code 0 and some byte at the
// other place is not.
inline bool unmarked_utf16(const std::string& bytes, std::size_t zero) {
  const std::string head = bytes.substr(0, 65536);
  bool text = false;
  for (std::size_t i = 0; i + 1 < head.size(); i += 2) {
    if (head[i + zero] != 0) return false;
    if (head[i + 1 - zero] != 0) text = true;
  }
  return text;
}

// The text of a file as the reader takes it: after a UTF-8 byte-order mark;
// after a UTF-16 one (FF FE little endian, FE FF big endian), or without one
// in a file that unmarked_utf16 takes for UTF-16 text, the code units
// decoded to characters, a pair of surrogates to one, a lone surrogate or
// a last odd byte to U+FFFD, and each character written as its code when
// that is below 256, else as a '~' (which means nothing to the reader).
inline std::string text_of_file(const std::string& bytes) {
  if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) return bytes.substr(3);
  bool little = bytes.compare(0, 2, "\xFF\xFE") == 0;
  std::size_t start = 2;
  if (!little && bytes.compare(0, 2, "\xFE\xFF") != 0) {
    little = unmarked_utf16(bytes, 1);
    if (!little && !unmarked_utf16(bytes, 0)) return bytes;
    start = 0;
  }
  std::vector<long> units;
  for (std::size_t i = start; i < bytes.size(); i += 2) {
    if (i + 1 == bytes.size()) {
      units.push_back(-1);  // half a unit
      break;
    }
    const long a = static_cast<unsigned char>(bytes[i]);
    const long b = static_cast<unsigned char>(bytes[i + 1]);
    units.push_back(little ? a + 256 * b : 256 * a + b);
  }
  std::vector<long> characters;
  for (std::size_t i = 0; i < units.size(); ++i) {
    const long unit = units[i];
    const bool high = unit >= 0xD800 && unit < 0xDC00;
    const bool low = unit >= 0xDC00 && unit < 0xE000;
    if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
      characters.push_back(0x10000 + (unit - 0xD800) * 0x400 + (units[++i] - 0xDC00));
    } else if (unit < 0 || high || low) {
      characters.push_back(0xFFFD);
    } else {
      characters.push_back(unit);
    }
  }
  std::string text;
  for (const long c : characters) text += c < 256 ? static_cast<char>(c) : '~';
  return text;
}

// Up to `limit` numbers of the bytes, and the failure that stopped them.
struct Numbers {
  std::vector<int> values;
  std::string failure;
};

inline Numbers read_numbers(const std::string& file_bytes, int limit) {
  Numbers numbers;
  const std::string bytes = text_of_file(file_bytes);
  if (bytes.empty()) {
    if (limit > 0) numbers.failure = "Input past end of file";
    return numbers;
  }
  std::FILE* file = fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb");
  Reader reader(file);
  try {
    for (int i = 0; i < limit; ++i) numbers.values.push_back(reader.read());
  } catch (const Failure& failure) {
    numbers.failure = failure.message;
  }
  std::fclose(file);
  return numbers;
}

}  // namespace drawings::reference
