/*
 * Checks how parse_tune turns a string of music commands into notes, each with a frequency, a full
 * duration and the part of it that sounds. Tempo, octave and length live in a TuneState that the
 * caller passes in; parsing updates it, so a second string plays on where the first stopped, and a
 * test that wants the defaults starts with a new state. Expected pitches are counted in semitones
 * from A = 440 Hz and expected times are fractions worked out from the tempo.
 */
#include "console/tune.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace console {
namespace {

// Wide enough for expected pitches rounded to two decimals, such as 311.13; times are compared far
// more tightly, as they are given as exact fractions.
constexpr double hz_tolerance = 0.01;
constexpr double time_tolerance = 1e-9;

// Equal temperament around A = 440 Hz of octave 2.
double semitones_from_a(int n) { return 440.0 * std::pow(2.0, n / 12.0); }

struct Expected {
  double frequency;  // 0 for a rest
  double duration;
};

// The sounding time is not listed but derived from the other two values. A wrong count ends this
// helper before the loop could index past the shorter list, though the calling test goes on.
void expect_notes(const std::vector<Note>& notes, const std::vector<Expected>& expected) {
  ASSERT_EQ(notes.size(), expected.size());
  for (std::size_t i = 0; i < notes.size(); ++i) {
    SCOPED_TRACE("note " + std::to_string(i));
    EXPECT_NEAR(notes[i].frequency, expected[i].frequency, hz_tolerance);
    EXPECT_NEAR(notes[i].duration, expected[i].duration, time_tolerance);
    // A tone sounds for 7/8 of its duration, so 0.5 s gives 0.4375 s; a rest is silent throughout.
    const double sounding = expected[i].frequency == 0 ? 0 : expected[i].duration * 7 / 8;
    EXPECT_NEAR(notes[i].sounding, sounding, time_tolerance);
  }
}

const char first_music[] = "T180 O2 P2 P8 L8 GGG L2 E-";
// Sets neither tempo nor octave, so its notes depend on the state left by the string before it.
const char second_music[] = "P24 P8 L8 FFF L2 D";

// At tempo 180 a quarter note takes 1/3 s.
const double half = 2.0 / 3, eighth = 1.0 / 6, twenty_fourth = 1.0 / 18;
// The letters are counted down from A within one octave: G is 2 semitones below, F 4, E flat 6 and
// D 7.
const double g2 = semitones_from_a(-2), e_flat2 = semitones_from_a(-6);
const double f2 = semitones_from_a(-4), d2 = semitones_from_a(-7);

TEST(TuneTest, FirstMusicString) {
  TuneState state;
  const std::vector<Note> notes = parse_tune(first_music, state);
  expect_notes(notes, {{0, half}, {0, eighth}, {g2, eighth}, {g2, eighth}, {g2, eighth}, {e_flat2, half}});
  EXPECT_NEAR(g2, 392.00, hz_tolerance);
  EXPECT_NEAR(e_flat2, 311.13, hz_tolerance);
  // 2/3 + 1/6 + 3 * 1/6 + 2/3 = 2 s.
  EXPECT_NEAR(tune_duration(notes), 2.0, time_tolerance);
  EXPECT_EQ(state.tempo, 180);
  EXPECT_EQ(state.octave, 2);
  EXPECT_EQ(state.length, 2);
}

TEST(TuneTest, SecondMusicStringPlaysOnInTheCarriedState) {
  TuneState state;
  // Run only for the state it leaves; its notes are not used.
  parse_tune(first_music, state);
  const std::vector<Note> notes = parse_tune(second_music, state);
  // No tempo or octave of its own: 180 and octave 2 from the first string.
  expect_notes(notes, {{0, twenty_fourth}, {0, eighth}, {f2, eighth}, {f2, eighth}, {f2, eighth}, {d2, half}});
  EXPECT_NEAR(tune_duration(notes), 1.0 / 18 + 4.0 / 3, time_tolerance);
}

TEST(TuneTest, JoinedStringsPlayAsBothInTurn) {
  TuneState joined_state;
  // Nothing separates the strings: "E-" meets "P24" directly, and the P must start a new command.
  const std::vector<Note> joined = parse_tune(std::string(first_music) + second_music, joined_state);
  TuneState state;
  std::vector<Note> apart = parse_tune(first_music, state);
  const std::vector<Note> second = parse_tune(second_music, state);
  apart.insert(apart.end(), second.begin(), second.end());
  // Compared with ==, without the tolerances used elsewhere.
  EXPECT_EQ(joined, apart);
  // The opening tune: 2 s and then 25/18 s, 3.39 s in all.
  EXPECT_NEAR(tune_duration(joined), 61.0 / 18, time_tolerance);
}

TEST(TuneTest, StateFromTheLastTuneSetsTheNextOne) {
  TuneState state;
  // Settings alone, with no note or rest in the string; only the state carries them to the next
  // call.
  parse_tune("T60 O3 L16", state);
  const std::vector<Note> notes = parse_tune("A", state);
  // Tempo 60: a sixteenth takes 1/4 s; the A of octave 3 is 880 Hz.
  expect_notes(notes, {{880, 0.25}});
}

TEST(TuneTest, NotesSoundSevenEighthsRestsAreSilent) {
  TuneState state;
  const std::vector<Note> notes = parse_tune("T120 L4 C P4", state);
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_NEAR(notes[0].duration, 0.5, time_tolerance);
  EXPECT_NEAR(notes[0].sounding, 0.4375, time_tolerance);
  EXPECT_EQ(notes[1].frequency, 0);
  EXPECT_EQ(notes[1].sounding, 0);
  EXPECT_NEAR(notes[1].duration, 0.5, time_tolerance);
}

struct PitchCase {
  const char* music;
  double frequency;
  friend void PrintTo(const PitchCase& c, std::ostream* os) { *os << "\"" << c.music << "\""; }
};

class TunePitchTest : public ::testing::TestWithParam<PitchCase> {};

TEST_P(TunePitchTest, EqualTemperamentFromMiddleC) {
  TuneState state;
  const std::vector<Note> notes = parse_tune(GetParam().music, state);
  // The octave command makes no note of its own. The check also stops the test before notes[0] is
  // read from an empty list.
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NEAR(notes[0].frequency, GetParam().frequency, hz_tolerance);
}

// An octave runs from C up to B, so C lies 9 semitones below its A and B lies 2 above. O6 B is
// thus four octaves and 2 semitones above 440 Hz, 50 semitones in all.
INSTANTIATE_TEST_SUITE_P(
    TunePitches, TunePitchTest,
    ::testing::Values(PitchCase{"O2 C", 261.63}, PitchCase{"O2 A", 440.0}, PitchCase{"O3 A", 880.0},
                      PitchCase{"O1 A", 220.0}, PitchCase{"O0 C", 261.63 / 4},
                      PitchCase{"O6 B", semitones_from_a(4 * 12 + 2)}, PitchCase{"O2 B", semitones_from_a(2)},
                      PitchCase{"O2 D", semitones_from_a(-7)},
                      // A semitone lower; C- is the B of the octave below.
                      PitchCase{"O2 E-", semitones_from_a(-6)}, PitchCase{"O2 C-", semitones_from_a(-10)},
                      // A semitone higher.
                      PitchCase{"O2 F#", semitones_from_a(-3)}, PitchCase{"O2 F+", semitones_from_a(-3)},
                      // Lower-case letters and blanks anywhere.
                      PitchCase{"o2 g", semitones_from_a(-2)}, PitchCase{"O 2 G", semitones_from_a(-2)}));

// A string and the whole state it must leave when parsed from the defaults, so a setting the
// string does not touch is checked as well.
struct StateCase {
  const char* music;
  int tempo, octave, length;
  friend void PrintTo(const StateCase& c, std::ostream* os) { *os << "\"" << c.music << "\""; }
};

class TuneClampTest : public ::testing::TestWithParam<StateCase> {};

// Numbers out of range move to the nearest limit and are not ignored: "T31 L0" gives tempo 32 and
// length 1. The twenty-digit tempo is too large for a 64-bit integer and must still end at 255.
TEST_P(TuneClampTest, SettingsStayInRange) {
  TuneState state;
  parse_tune(GetParam().music, state);
  EXPECT_EQ(state.tempo, GetParam().tempo);
  EXPECT_EQ(state.octave, GetParam().octave);
  EXPECT_EQ(state.length, GetParam().length);
}

// The default state is tempo 120, octave 4, length 4.
INSTANTIATE_TEST_SUITE_P(TuneSettings, TuneClampTest,
                         ::testing::Values(StateCase{"", 120, 4, 4}, StateCase{"T32 O0 L1", 32, 0, 1},
                                           StateCase{"T255 O6 L64", 255, 6, 64}, StateCase{"T31 L0", 32, 4, 1},
                                           StateCase{"T256 O7 L65", 255, 6, 64}, StateCase{"T0", 32, 4, 4},
                                           StateCase{"T99999999999999999999", 255, 4, 4},
                                           // A command without its number changes nothing.
                                           StateCase{"T O L", 120, 4, 4}, StateCase{"TGOL", 120, 4, 4},
                                           // Unknown characters are skipped; the rest still counts.
                                           StateCase{"X!T60;Z O3", 60, 3, 4}));

TEST(TuneTest, RestLengthsAreClamped) {
  TuneState state;
  // At tempo 60 a whole rest takes 4 s. P0 counts as P1, and P100 as P64, which is 4/64 s.
  const std::vector<Note> notes = parse_tune("T60 P0 P1 P64 P100", state);
  expect_notes(notes, {{0, 4.0}, {0, 4.0}, {0, 1.0 / 16}, {0, 1.0 / 16}});
}

TEST(TuneTest, UnknownCharactersMakeNoSound) {
  TuneState state;
  // Only the G makes a note; with the default length of a quarter it takes 1 s at tempo 60.
  const std::vector<Note> notes = parse_tune("T60 O2 XZ!?G", state);
  expect_notes(notes, {{semitones_from_a(-2), 1.0}});
}

TEST(TuneTest, LengthBehindANoteCountsForThatNoteOnly) {
  TuneState state;
  // The 8 halves the first A only: the next A is a full quarter again, 1 s, and a dot makes it 1.5
  // s.
  const std::vector<Note> notes = parse_tune("T60 O2 L4 A8 A A. P4.", state);
  expect_notes(notes, {{440, 0.5}, {440, 1.0}, {440, 1.5}, {0, 1.5}});
  EXPECT_EQ(state.length, 4);
}

// Each dot adds half of what the one before it added: a dotted quarter is
// 3/8, with two dots 7/16, with three 15/32; rests alike.
TEST(TuneTest, EachDotAddsHalfOfWhatTheDotBeforeItAdded) {
  TuneState state;
  // A.. is 1 + 0.5 + 0.25 s, and A8... is 0.5 + 0.25 + 0.125 + 0.0625 s.
  const std::vector<Note> notes = parse_tune("T60 O2 L4 A.. A8... P4..", state);
  expect_notes(notes, {{440, 1.75}, {440, 0.9375}, {0, 1.75}});
}

TEST(TuneTest, EmptyTuneTakesNoTime) {
  TuneState state;
  const std::vector<Note> notes = parse_tune("   ", state);
  EXPECT_TRUE(notes.empty());
  EXPECT_EQ(tune_duration(notes), 0);
}

}  // namespace
}  // namespace console
