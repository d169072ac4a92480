#include "console/tune.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

namespace console {

namespace {

constexpr int min_tempo = 32, max_tempo = 255;
constexpr int min_octave = 0, max_octave = 6;
constexpr int min_length = 1, max_length = 64;

// Semitones of the letters A to G above the C of their octave.
constexpr int letter_semitones[7] = {9, 11, 0, 2, 4, 5, 7};

// Octave 2 starts at middle C; its A is 440 Hz. Equal temperament.
double frequency_of(int octave, int semitone) {
  const int from_a = (octave - 2) * 12 + semitone - 9;
  return 440.0 * std::pow(2.0, from_a / 12.0);
}

// Seconds of a note or rest of length 1/n: n = 4 is one beat.
double duration_of(int length, int tempo) { return (4.0 / length) * (60.0 / tempo); }

class Reader {
 public:
  explicit Reader(std::string text) : text_(std::move(text)) {}
  bool done() const { return position_ >= text_.size(); }
  char next() { return text_[position_++]; }
  bool peek_is(char c) const { return !done() && text_[position_] == c; }

  // A decimal number at the reading place, if one stands there. Very long
  // numbers saturate; the caller clamps them to its range anyway.
  std::optional<int> number() {
    if (done() || !std::isdigit(static_cast<unsigned char>(text_[position_]))) return std::nullopt;
    long value = 0;
    while (!done() && std::isdigit(static_cast<unsigned char>(text_[position_]))) {
      value = std::min(value * 10 + (text_[position_] - '0'), 1'000'000L);
      ++position_;
    }
    return static_cast<int>(value);
  }

 private:
  std::string text_;
  std::size_t position_ = 0;
};

// Blanks are no part of the notation: "T 180" is "T180".
std::string without_blanks(std::string_view music) {
  std::string text;
  for (char c : music) {
    if (c != ' ' && c != '\t') text += c;
  }
  return text;
}

// Each dot behind a note or rest adds half of the value before it.
double dotted(Reader& reader, double duration) {
  double added = duration / 2;
  while (reader.peek_is('.')) {
    reader.next();
    duration += added;
    added /= 2;
  }
  return duration;
}

}  // namespace

std::vector<Note> parse_tune(std::string_view music, TuneState& state) {
  std::vector<Note> notes;
  Reader reader(without_blanks(music));
  while (!reader.done()) {
    const char command = static_cast<char>(std::toupper(static_cast<unsigned char>(reader.next())));
    if (command == 'T' || command == 'O' || command == 'L' || command == 'P') {
      const std::optional<int> value = reader.number();
      if (!value) continue;  // a command without its number does nothing
      if (command == 'T') {
        state.tempo = std::clamp(*value, min_tempo, max_tempo);
      } else if (command == 'O') {
        state.octave = std::clamp(*value, min_octave, max_octave);
      } else if (command == 'L') {
        state.length = std::clamp(*value, min_length, max_length);
      } else {
        const double duration = dotted(reader, duration_of(std::clamp(*value, min_length, max_length), state.tempo));
        notes.push_back(Note{0, 0, duration});
      }
    } else if (command >= 'A' && command <= 'G') {
      int semitone = letter_semitones[command - 'A'];
      if (reader.peek_is('-')) {
        reader.next();
        --semitone;  // C- is the B of the octave below
      } else if (reader.peek_is('#') || reader.peek_is('+')) {
        reader.next();
        ++semitone;
      }
      // A length written behind the note counts for this note only.
      const int length = std::clamp(reader.number().value_or(state.length), min_length, max_length);
      const double duration = dotted(reader, duration_of(length, state.tempo));
      notes.push_back(Note{frequency_of(state.octave, semitone), duration * 7 / 8, duration});
    }
    // Anything else is skipped.
  }
  return notes;
}

double tune_duration(const std::vector<Note>& notes) {
  double total = 0;
  for (const Note& note : notes) total += note.duration;
  return total;
}

}  // namespace console
