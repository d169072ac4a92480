#pragma once
// Standard input, output and error as every later step expects them.

namespace console {

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed, so that
// no descriptor opened later (the wake-up pipe of the signals, a drawings
// file) takes its place: a closed standard input then reads as an empty
// one, a closed output takes everything and keeps nothing. Call first,
// before anything opens a descriptor.
void open_missing_standard_descriptors();

}  // namespace console
