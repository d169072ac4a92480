#pragma once
// Standard input in plain mode, shared by the keyboard and the feed of the
// command interpreter. It is read one byte at a time and only when a byte
// is wanted, so that nothing past what is needed leaves the descriptor;
// bytes put back (what the interpreter was given and never read) come
// first. The end of the input and a read error stay once seen.

#include <unistd.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace console {

class PlainInput {
 public:
  explicit PlainInput(int fd = STDIN_FILENO) : fd_(fd) {}
  PlainInput(const PlainInput&) = delete;
  PlainInput& operator=(const PlainInput&) = delete;

  int descriptor() const { return fd_; }

  enum class Take {
    byte,         // `byte` holds the next one
    nothing_yet,  // the descriptor has nothing to read now
    ended,        // no more to come (a file used up, a pipe whose writer closed)
    lost,         // the descriptor reports an error
  };
  // The next byte without waiting: a put-back one, else one read from the
  // descriptor when it has one now.
  Take take(char& byte);

  // Puts `bytes` in front of whatever is still to be taken.
  void put_back(std::string_view bytes);
  bool holds_put_back() const { return next_ < put_back_.size(); }

 private:
  int fd_;
  std::string put_back_;
  std::size_t next_ = 0;  // the next byte of put_back_ to take
  bool ended_ = false;
  bool lost_ = false;
};

}  // namespace console
