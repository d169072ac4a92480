#pragma once
// The command interpreter's standard input in plain mode: a pipe of its
// own, given the lines of the plain input one at a time, the next only
// once the interpreter has read all of the one before. A shell reads ahead
// of the command it runs (dash in blocks from a pipe or a file, bash in
// blocks from a file); from this pipe it can read no further than the line
// it is running, so the answers after its last command stay with the
// program. Once the interpreter has ended, what it was given and never
// read goes back in front of the plain input.

#include <poll.h>

#include <memory>
#include <string>

#include "console/real/plain/plain_input.h"
#include "console/real/process/system_shell.h"

namespace console {

class ShellFeed final : public ShellInput {
 public:
  explicit ShellFeed(std::shared_ptr<PlainInput> input) : input_(std::move(input)) {}
  ~ShellFeed();
  ShellFeed(const ShellFeed&) = delete;
  ShellFeed& operator=(const ShellFeed&) = delete;

  // Makes a new pipe: 0, or the errno value of the failure.
  int open() override;
  // The end the interpreter reads (the program's own descriptors are
  // closed on exec).
  int interpreter_end() const override { return read_end_; }

  // Moves what can be moved now from the plain input to the pipe, given
  // what the last poll reported of `input` and `pipe`; then sets them for
  // the next poll, the plain input for reading and the pipe for its
  // emptying or for room (a negative descriptor: nothing to wait for), and
  // returns the longest wait in milliseconds before the next call (-1:
  // none).
  int move_on(pollfd& input, pollfd& pipe) override;

  // After the interpreter has ended: closes the pipe and puts what the
  // interpreter never read back in front of the plain input.
  void give_back() override;

 private:
  bool pipe_empty() const;
  void close_write_end();
  void close_read_end();

  std::shared_ptr<PlainInput> input_;
  int read_end_ = -1;
  int write_end_ = -1;  // closed once the plain input has ended
  // The pipe holds one page, so it is writable only when it is empty and
  // its emptying can be waited for; otherwise the wait looks every few
  // milliseconds.
  bool one_page_ = false;
  std::string line_;           // taken from the input, not yet in the pipe
  bool line_in_pipe_ = false;  // a line end is in the pipe, perhaps unread
};

}  // namespace console
