#pragma once
// Standard input, output and error as every later step expects them.

namespace console {

// Which of standard input, output and error were closed at the start.
struct ClosedAtStart {
  bool input = false;
  bool output = false;
  bool error = false;
};

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed, so that
// no descriptor opened later (the wake-up pipe of the signals, a drawings
// file) takes its place: a closed standard input then reads as an empty
// one, a closed error output takes everything and keeps nothing. A closed
// standard output is no place for the program's output: the caller makes
// its first write fail (as a write to the closed descriptor would). Call
// first, before anything opens a descriptor.
ClosedAtStart open_missing_standard_descriptors();

}  // namespace console
