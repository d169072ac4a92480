#pragma once
// What the loaders of drawings files use of the program that runs them.

#include <string>
#include <string_view>

namespace drawings {

// The three things a load needs: the step boundary (where F10 acts), a
// short note on row 25 (which file is read, and that it is read as UTF-16
// text) and the command's name, which starts the lines of advice that a
// fatal error report gives on standard error. A program's console is one
// through ConsoleLoadHost (console_load_host.h).
class LoadHost {
 public:
  virtual void step_boundary() = 0;
  virtual void short_note(std::string_view text) = 0;
  virtual std::string command_name() const = 0;

 protected:
  ~LoadHost() = default;
};

}  // namespace drawings
