#pragma once
// The music notation of the programs' tunes, turned into notes.
//   T n  tempo in quarter notes a minute     O n  octave 0 to 6, 2 starts at middle C
//   L n  default length 1/n                   P n  rest of length 1/n
//   A-G  a note of the default length; "-" behind it lowers it a semitone
// Blanks are ignored. Notes sound 7/8 of their length, the rest is silence.

#include <string_view>
#include <vector>

namespace console {

struct Note {
  double frequency = 0;  // hertz; 0 for a rest
  double sounding = 0;   // seconds of tone
  double duration = 0;   // seconds in all, silence included
  bool operator==(const Note&) const = default;
};

// Tempo, octave and length carry from one tune to the next: what a tune
// does not set stays as the tune before it left it.
struct TuneState {
  int tempo = 120;
  int octave = 4;
  int length = 4;
};

// Parse a music string; updates the state as the string sets it.
std::vector<Note> parse_tune(std::string_view music, TuneState& state);

// Seconds that the notes take to play.
double tune_duration(const std::vector<Note>& notes);

}  // namespace console
