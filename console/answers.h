#pragma once
// How the prompts take their answers, as the keyboard gives them (see
// Keyboard::answering), and what goes with it:
// - key by key (key_answers(), a terminal): a key prompt takes one
//   keystroke, a number entry is a line edited in place, keys typed ahead
//   are discarded before a key prompt, F10 acts while the program works,
//   and the last wait of a program (its fatal error report) waits for a
//   key;
// - a line of input for every prompt (line_answers(), plain mode: a script
//   or a pipe): a key prompt takes the first character of its line (an
//   empty line is Enter), a number entry the line as it comes (cut, with a
//   note, beyond what an entry takes), and the end of the input ends the
//   program. The lines are answers only: none is discarded as typed ahead,
//   none is read while the program works, none is waited for at the end.
// The console asks the keyboard's answers and never which they are.

#include <chrono>
#include <string>
#include <string_view>

#include "console/platform.h"

namespace console {

class Console;

// What the user does to leave a run that has nothing more to do, as the
// note that says so ends.
inline constexpr std::string_view run_again_with_f10 = "F10: RUN AGAIN";
inline constexpr std::string_view ends_with_the_input = "THE PROGRAM ENDS WITH THE INPUT";

class Answers {
 public:
  virtual ~Answers() = default;
  // The answer to a key prompt (Console::read_key, before F10 acts).
  virtual KeyEvent key(Console& console) const = 0;
  // Any key at all (Console::read_any_key).
  virtual KeyEvent any_key(Console& console) const = 0;
  // The line typed after the "? " and shown with its line end (none when
  // the prompt ended in column 80 and the line is empty).
  virtual std::string line(Console& console, bool started_pending) const = 0;
  // Before a key prompt: the keys typed ahead, taken and dropped.
  virtual void discard_typed_ahead(Console& console) const = 0;
  // Lets the given time pass while a thread of the program works.
  virtual void wait_while_working(Console& console, std::chrono::milliseconds timeout) const = 0;
  // The last wait of a program, so that the user reads what it shows
  // before it ends: the prompt after an empty row, any key, a line end.
  virtual void last_key(Console& console, std::string_view prompt) const = 0;
  // How a run that has nothing more to do is left (run_again_with_f10 or
  // ends_with_the_input).
  virtual std::string_view way_out() const = 0;
};

const Answers& key_answers();
const Answers& line_answers();

}  // namespace console
