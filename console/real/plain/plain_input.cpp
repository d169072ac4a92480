#include "console/real/plain/plain_input.h"

#include <cerrno>
#include <chrono>

#include "console/real/io/input_wait.h"

namespace console {

// A hang-up without data (the writer of a pipe has closed) is no error: the
// read then returns the end of the input.
PlainInput::Take PlainInput::take(char& byte) {
  if (holds_put_back()) {
    byte = put_back_[next_++];
    if (next_ == put_back_.size()) {
      put_back_.clear();
      next_ = 0;
    }
    return Take::byte;
  }
  if (lost_) return Take::lost;
  if (ended_) return Take::ended;
  const InputWait input = wait_for_input(fd_, std::chrono::milliseconds(0));
  if (!input.ready && !input.lost) return Take::nothing_yet;
  const ssize_t n = ::read(fd_, &byte, 1);
  if (n == 1) return Take::byte;
  if (n == 0) {
    ended_ = true;
    return Take::ended;
  }
  if (errno == EINTR || errno == EAGAIN) return Take::nothing_yet;
  lost_ = true;
  return Take::lost;
}

void PlainInput::put_back(std::string_view bytes) {
  put_back_ = std::string(bytes) + put_back_.substr(next_);
  next_ = 0;
}

}  // namespace console
