#include "console/real/plain/shell_feed.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

namespace console {
namespace {

// How often a pipe of more than one page is looked at while the
// interpreter has a line still to read.
constexpr int look_again_ms = 10;
// The most taken from the input at once.
constexpr std::size_t piece = 4096;

}  // namespace

ShellFeed::~ShellFeed() {
  close_write_end();
  close_read_end();
}

int ShellFeed::open() {
  close_write_end();
  close_read_end();
  line_.clear();
  line_in_pipe_ = false;
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return errno;
  read_end_ = ends[0];
  write_end_ = ends[1];
  // Only our end waits for nothing: the interpreter's end is its standard
  // input, which it reads as usual.
  ::fcntl(write_end_, F_SETFL, ::fcntl(write_end_, F_GETFL) | O_NONBLOCK);
  const long page = ::sysconf(_SC_PAGESIZE);
  one_page_ = page > 0 && ::fcntl(write_end_, F_SETPIPE_SZ, static_cast<int>(page)) == page;
  return 0;
}

bool ShellFeed::pipe_empty() const {
  int unread = 0;
  return ::ioctl(read_end_, FIONREAD, &unread) != 0 || unread == 0;
}

void ShellFeed::close_write_end() {
  if (write_end_ >= 0) ::close(write_end_);
  write_end_ = -1;
}

void ShellFeed::close_read_end() {
  if (read_end_ >= 0) ::close(read_end_);
  read_end_ = -1;
}

int ShellFeed::move_on(pollfd& input, pollfd& pipe) {
  // A pipe that said it had room while it still holds the line is not one
  // of one page after all: look again every few milliseconds instead. (With
  // a line in the pipe, the only wait on the pipe is for its emptying.)
  if (line_in_pipe_ && (pipe.revents & POLLOUT) != 0 && !pipe_empty()) one_page_ = false;
  input = {-1, POLLIN, 0};
  pipe = {-1, POLLOUT, 0};
  for (;;) {
    // Once the input has ended, the interpreter has had all of it.
    if (write_end_ < 0) return -1;
    if (line_in_pipe_) {
      if (!pipe_empty()) {
        if (!one_page_) return look_again_ms;
        pipe.fd = write_end_;
        return -1;
      }
      line_in_pipe_ = false;
    }
    if (!line_.empty()) {
      const ssize_t written = ::write(write_end_, line_.data(), line_.size());
      if (written < 0 && errno != EAGAIN && errno != EINTR) {
        close_write_end();  // (cannot happen while we hold the other end)
        continue;
      }
      if (written > 0) {
        const bool whole_line = static_cast<std::size_t>(written) == line_.size() && line_.back() == '\n';
        line_.erase(0, static_cast<std::size_t>(written));
        line_in_pipe_ = whole_line;
      }
      if (!line_.empty()) {  // the pipe is full
        pipe.fd = write_end_;
        return -1;
      }
      continue;
    }
    // The next line, or what has come of it so far (a long line goes in
    // pieces, so that little is held here).
    char byte = 0;
    PlainInput::Take take = PlainInput::Take::byte;
    while (line_.size() < piece && (take = input_->take(byte)) == PlainInput::Take::byte) {
      line_ += byte;
      if (byte == '\n') break;
    }
    if (!line_.empty()) continue;
    if (take == PlainInput::Take::nothing_yet) {
      input.fd = input_->descriptor();
      return -1;
    }
    close_write_end();  // the input has ended (or fails): so does the interpreter's
  }
}

void ShellFeed::give_back() {
  // With our end of writing closed, the read ends at the end of what the
  // pipe still holds.
  close_write_end();
  std::string unread;
  if (read_end_ >= 0) {
    char buffer[4096];
    for (;;) {
      const ssize_t n = ::read(read_end_, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      unread.append(buffer, static_cast<std::size_t>(n));
    }
    close_read_end();
  }
  unread += line_;
  line_.clear();
  input_->put_back(unread);
}

}  // namespace console
