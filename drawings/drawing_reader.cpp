#include "drawings/drawing_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <initializer_list>
#include <new>
#include <utility>

#include "console/console.h"
#include "console/decimal.h"

namespace drawings {

using console::DecimalReader;
using console::FatalError;

namespace {

// The decimal part of one field, taken in character by character so that a
// field of any length needs no storage; tabs and code 0 in it are ignored,
// and what follows the longest leading number does not count.
class DecimalField {
 public:
  void feed(unsigned char c) {
    if (c == '\t' || c == 0 || ended_) return;
    ended_ = !number_.feed(c);
  }
  FieldValue finish() const { return number_.to_int16(); }

 private:
  DecimalReader number_;
  bool ended_ = false;
};

// The failing open as the report names it.
std::pair<std::string_view, std::uint16_t> open_failure(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR: return {"File not found", drawing_address::not_found};
    case EACCES:
    case EPERM:
    case EAGAIN:  // another process holds a lease on the file (its own exclusive use)
    case ETXTBSY: return {"Permission denied", drawing_address::permission};
    default: return {"Path/File access error", drawing_address::access};
  }
}

}  // namespace

FieldValue field_value(std::string_view field) {
  DecimalField decimal;
  for (const char c : field) decimal.feed(static_cast<unsigned char>(c));
  return decimal.finish();
}

DrawingReader::DrawingReader(std::string_view name, Step step, std::uint16_t procedure)
    : step_(std::move(step)), procedure_(procedure) {
  // The buffer first: nothing is open yet if it cannot be had.
  try {
    buffer_ = std::make_unique<unsigned char[]>(block_size);
  } catch (const std::bad_alloc&) {
    fail("Out of memory", drawing_address::out_of_memory);
  }
  name_ = name;
  const std::string& path = name_;
  if (path.empty()) fail("File not found", drawing_address::not_found);
  struct stat status {};
  // What the system says: after a file not found, where the file was
  // looked for says more (see the loaders).
  const auto failed_open = [this](int error) {
    const auto [message, step] = open_failure(error);
    fail(message, step, step == drawing_address::not_found ? std::string() : cause_of(error));
  };
  const auto not_regular = [this](const struct stat& status) {
    fail("Path/File access error", drawing_address::access,
         S_ISDIR(status.st_mode) ? cause_of(EISDIR) : name_ + ": not a regular file");
  };
  // Look before opening, so that nothing but a regular file is ever opened
  // (opening a device can have effects of its own); check again after.
  if (::stat(path.c_str(), &status) != 0) failed_open(errno);
  if (!S_ISREG(status.st_mode)) not_regular(status);
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) failed_open(errno);
  if (::fstat(fd, &status) != 0) {
    const int error = errno;
    ::close(fd);
    fail("Path/File access error", drawing_address::access, cause_of(error));
  }
  if (!S_ISREG(status.st_mode)) {
    ::close(fd);
    not_regular(status);
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  fd_ = fd;
}

DrawingReader DrawingReader::from_bytes(std::string bytes, Step step, std::uint16_t procedure, std::size_t block) {
  DrawingReader file;
  file.memory_ = std::make_unique<std::string>(std::move(bytes));
  file.memory_block_ = std::clamp<std::size_t>(block, 3, block_size);
  file.step_ = std::move(step);
  file.procedure_ = procedure;
  return file;
}

DrawingReader::DrawingReader(DrawingReader&& other) noexcept { *this = std::move(other); }

DrawingReader& DrawingReader::operator=(DrawingReader&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = std::exchange(other.fd_, -1);
    name_ = std::move(other.name_);
    memory_ = std::move(other.memory_);
    memory_offset_ = std::exchange(other.memory_offset_, 0);
    memory_block_ = other.memory_block_;
    buffer_ = std::move(other.buffer_);
    position_ = std::exchange(other.position_, nullptr);
    end_ = std::exchange(other.end_, nullptr);
    at_end_ = std::exchange(other.at_end_, true);
    started_ = other.started_;
    encoding_ = other.encoding_;
    odd_byte_ = other.odd_byte_;
    after_high_ = other.after_high_;
    step_ = std::move(other.step_);
    procedure_ = other.procedure_;
  }
  return *this;
}

DrawingReader::~DrawingReader() { close(); }

void DrawingReader::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void DrawingReader::fail(std::string_view message, std::uint16_t step, std::string cause) const {
  FatalError error{std::string(message), drawing_address::make(procedure_, step)};
  error.cause = std::move(cause);
  throw error;
}

std::string DrawingReader::cause_of(int error) const { return name_ + ": " + std::strerror(error); }

bool DrawingReader::refill() {
  for (;;) {
    if (at_end_) return false;
    if (step_) step_();
    if (!fetch()) {
      if (odd_byte_ < 0) break;
      // A last byte without its partner: one broken character.
      odd_byte_ = -1;
      buffer_[0] = wide_character;
      position_ = buffer_.get();
      end_ = position_ + 1;
      return true;
    }
    if (!started_) take_encoding();
    if (encoding_ != Encoding::bytes) decode_utf16();
    // A block that gave no text (nothing but the mark, a single byte kept
    // for the next block, the low half of a pair): the next one.
    if (position_ != end_) return true;
  }
  at_end_ = true;
  position_ = end_;
  return false;
}

bool DrawingReader::fetch() {
  if (fd_ >= 0) {
    for (;;) {
      const ssize_t got = ::read(fd_, buffer_.get(), block_size);
      if (got > 0) {
        position_ = buffer_.get();
        end_ = position_ + got;
        return true;
      }
      if (got == 0) return false;
      if (errno != EINTR) fail("Path/File access error", drawing_address::read_failed, cause_of(errno));
    }
  }
  if (!memory_ || memory_offset_ >= memory_->size()) return false;
  const std::size_t size = std::min(memory_block_, memory_->size() - memory_offset_);
  position_ = reinterpret_cast<const unsigned char*>(memory_->data()) + memory_offset_;
  end_ = position_ + size;
  memory_offset_ += size;
  return true;
}

void DrawingReader::take_encoding() {
  started_ = true;
  const auto starts_with = [&](std::initializer_list<unsigned char> mark) {
    return static_cast<std::size_t>(end_ - position_) >= mark.size() && std::equal(mark.begin(), mark.end(), position_);
  };
  if (starts_with({0xEF, 0xBB, 0xBF})) {
    position_ += 3;
  } else if (starts_with({0xFF, 0xFE})) {
    encoding_ = Encoding::utf16_little;
    position_ += 2;
  } else if (starts_with({0xFE, 0xFF})) {
    encoding_ = Encoding::utf16_big;
    position_ += 2;
  } else if (memory_) {
    // The first block of the file, whatever the blocks it is read in.
    encoding_ = order_without_mark(reinterpret_cast<const unsigned char*>(memory_->data()),
                                   std::min(memory_->size(), block_size));
  } else {
    encoding_ = order_without_mark(position_, static_cast<std::size_t>(end_ - position_));
  }
}

DrawingReader::Encoding DrawingReader::order_without_mark(const unsigned char* start, std::size_t size) {
  bool first_all_zero = true, second_all_zero = true;
  for (std::size_t i = 0; i + 1 < size && (first_all_zero || second_all_zero); i += 2) {
    first_all_zero = first_all_zero && start[i] == 0;
    second_all_zero = second_all_zero && start[i + 1] == 0;
  }
  if (first_all_zero == second_all_zero) return Encoding::bytes;
  return second_all_zero ? Encoding::utf16_little : Encoding::utf16_big;
}

// The text is never longer than its code units, so it is written over them
// from the start of the buffer (or copied there from a file in memory)
// without overtaking what is still to be read.
void DrawingReader::decode_utf16() {
  if (!buffer_) buffer_ = std::make_unique<unsigned char[]>(block_size);
  const bool little = encoding_ == Encoding::utf16_little;
  const unsigned char* in = position_;
  unsigned char* out = buffer_.get();
  const auto put = [&](unsigned first, unsigned second) {
    const unsigned unit = little ? first | second << 8 : first << 8 | second;
    const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
    // The low half of a pair: the character was put with the high half.
    if (std::exchange(after_high_, false) && low) return;
    if (unit <= 0xFF) {
      *out++ = static_cast<unsigned char>(unit);
    } else {
      *out++ = wide_character;
      after_high_ = unit >= 0xD800 && unit <= 0xDBFF;
    }
  };
  if (odd_byte_ >= 0 && in != end_) {
    const unsigned first = static_cast<unsigned>(odd_byte_);
    odd_byte_ = -1;
    put(first, *in++);
  }
  for (; end_ - in >= 2; in += 2) put(in[0], in[1]);
  if (in != end_) odd_byte_ = *in;
  position_ = buffer_.get();
  end_ = out;
}

bool DrawingReader::read_as_utf16() {
  if (!started_ && position_ == end_) refill();
  return encoding_ != Encoding::bytes;
}

std::int16_t DrawingReader::read_number() {
  int c;
  do {
    c = next();
  } while (c == ' ');
  switch (c) {
    case end_of_file: fail("Input past end of file", drawing_address::past_end);
    case ',':
    case '\n': return 0;  // an empty field
    case '\r':
      if (peek() == '\n') next();
      return 0;
    default: break;
  }
  // The common field, up to five digits and a comma or line end, straight
  // from the block; anything else goes the general way from its start.
  if (static_cast<unsigned>(c) - '0' < 10 && end_ - position_ >= 7) {
    const unsigned char* p = position_;
    int value = c - '0';
    for (int i = 0; i < 4 && static_cast<unsigned>(*p) - '0' < 10; ++i) value = value * 10 + (*p++ - '0');
    if (value <= 32767) {
      if (*p == ',' || *p == '\n') {
        position_ = p + 1;
        return static_cast<std::int16_t>(value);
      }
      if (*p == '\r') {
        position_ = p[1] == '\n' ? p + 2 : p + 1;
        return static_cast<std::int16_t>(value);
      }
    }
  }
  return read_field(c);
}

// Kept apart from read_number, so that the common path stays small.
__attribute__((noinline)) std::int16_t DrawingReader::read_field(int c) {
  DecimalField field;
  for (;;) {
    field.feed(static_cast<unsigned char>(c));
    c = next();
    if (c == end_of_file || c == ',' || c == '\n') break;
    if (c == '\r') {
      if (peek() == '\n') next();
      break;
    }
    if (c == ' ') {
      // The spaces after a field, and a comma or line end after them, make
      // one separator.
      do {
        c = peek();
        if (c == ' ') next();
      } while (c == ' ');
      if (c == ',' || c == '\n') {
        next();
      } else if (c == '\r') {
        next();
        if (peek() == '\n') next();
      }
      break;
    }
  }
  const FieldValue value = field.finish();
  if (value.overflow) fail("Overflow", drawing_address::overflow);
  return value.value;
}

}  // namespace drawings
